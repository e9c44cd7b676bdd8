#!/usr/bin/env python3
"""A customer: a girl with brown bunches and a turquoise top with yellow dots; her mouth is its own picture."""
from castkit import colours, juice_customer
c = colours("juicegirl2")
hair = [f'<path d="M38 96 Q34 28 100 28 Q166 28 162 96 Q140 54 100 56 Q60 54 38 96 Z" fill="{c.hair}"/>',
        f'<circle cx="34" cy="70" r="22" fill="{c.hair}"/><circle cx="166" cy="70" r="22" fill="{c.hair}"/>']
ties = ['<circle cx="46" cy="56" r="7" fill="#26C6DA"/><circle cx="154" cy="56" r="7" fill="#26C6DA"/>']
dots = ['<circle cx="100" cy="250" r="9" fill="#FFEB3B"/><circle cx="70" cy="282" r="7" fill="#FFEB3B"/>'
        '<circle cx="132" cy="284" r="7" fill="#FFEB3B"/>']
print(juice_customer(c, "#26C6DA", hair, ties, dots), end="")
