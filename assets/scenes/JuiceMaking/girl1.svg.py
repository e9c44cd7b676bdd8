#!/usr/bin/env python3
"""A customer: a girl with yellow hair and a pink swimsuit, arms down; her mouth is its own picture."""
from castkit import colours, juice_customer
c = colours("juicegirl1")
hair = [f'<path d="M38 100 Q30 30 100 28 Q170 30 162 100 Q150 60 100 58 Q50 60 38 100 Z" fill="{c.hair}"/>',
        f'<path d="M40 96 Q22 150 34 200 L52 196 Q44 150 50 100 Z M160 96 Q178 150 166 200 L148 196 Q156 150 150 100 Z" fill="{c.hair}"/>']
clip = ['<circle cx="150" cy="46" r="14" fill="#EC407A"/>']
trim = ['<path d="M64 250 Q100 276 136 250" stroke="#F8BBD0" stroke-width="8" fill="none"/>']
print(juice_customer(c, "#EC407A", hair, clip, trim), end="")
