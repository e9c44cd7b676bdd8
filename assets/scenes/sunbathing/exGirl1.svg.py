#!/usr/bin/env python3
"""The first visitor: a girl with a red ponytail in a purple sports top."""
from castkit import colours, standing_body
c = colours("visitor1")
back = f'<path d="M96 30 Q126 40 118 86 Q110 60 98 50 Z" fill="{c.hair}" stroke="{c.hair_dark}" stroke-width="3"/>'
front = (f'<path d="M38 42 Q38 10 70 10 Q102 10 102 42 Q90 26 76 30 Q62 22 50 30 Q42 32 38 42 Z" '
         f'fill="{c.hair}" stroke="{c.hair_dark}" stroke-width="3" stroke-linejoin="round"/>'
         '<circle cx="98" cy="32" r="6" fill="#FFEB3B"/>')
print(standing_body(c, back, front, "#8E24AA", "#4A148C", "#ffffff"))
