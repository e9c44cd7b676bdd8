#!/usr/bin/env python3
"""The third visitor: a boy with spiky yellow hair in an orange vest and blue shorts."""
from castkit import colours, standing_body
c = colours("visitor3")
front = (f'<path d="M38 40 L40 18 L50 26 L56 8 L66 22 L74 6 L80 22 L92 10 L94 28 L102 22 L102 40 '
         f'Q86 30 70 32 Q54 30 38 40 Z" fill="{c.hair}" stroke="{c.hair_dark}" stroke-width="3" stroke-linejoin="round"/>')
print(standing_body(c, "", front, "#FB8C00", "#1565C0", "#E53935"))
