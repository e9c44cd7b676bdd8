#!/usr/bin/env python3
"""The second visitor: a girl with two black plaits in a green sports top."""
from castkit import colours, standing_body
c = colours("visitor2")
back = (f'<path d="M42 40 Q22 60 28 100" stroke="{c.hair}" stroke-width="12" fill="none" stroke-linecap="round"/>'
        f'<path d="M98 40 Q118 60 112 100" stroke="{c.hair}" stroke-width="12" fill="none" stroke-linecap="round"/>'
        '<circle cx="28" cy="102" r="6" fill="#FF4081"/><circle cx="112" cy="102" r="6" fill="#FF4081"/>')
front = (f'<path d="M38 42 Q38 10 70 10 Q102 10 102 42 Q86 28 70 30 Q54 28 38 42 Z" '
         f'fill="{c.hair}" stroke="{c.hair_dark}" stroke-width="3" stroke-linejoin="round"/>')
print(standing_body(c, back, front, "#43A047", "#1B5E20", "#FF4081"))
