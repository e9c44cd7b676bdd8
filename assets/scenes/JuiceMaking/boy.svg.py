#!/usr/bin/env python3
"""A customer: a boy with a blue cap and a striped shirt; his mouth is its own picture."""
from castkit import colours, juice_customer
c = colours("juiceboy")
hair = [f'<path d="M40 92 Q40 34 100 32 Q160 34 160 92 Q146 66 100 64 Q54 66 40 92 Z" fill="{c.hair}"/>']
cap = ['<path d="M36 70 Q40 22 100 20 Q160 22 164 70 Z" fill="#1E88E5"/>',
       '<path d="M120 66 Q170 60 196 74 Q170 82 130 78 Z" fill="#1565C0"/>']
stripes = ['<path d="M60 230 L140 230 M60 262 L140 262 M60 294 L140 294" stroke="#FFFFFF" stroke-width="10"/>']
print(juice_customer(c, "#43A047", hair, cap, stripes), end="")
