#!/usr/bin/env python3
"""The boy's face with short brown hair and a fringe."""
from castkit import colours, round_face
c = colours("sunboy")
hair = (f'<path d="M16 48 Q14 14 50 14 Q86 14 84 48 Q76 32 64 34 Q56 26 46 32 Q30 28 16 48 Z" '
        f'fill="{c.hair}" stroke="{c.hair_dark}" stroke-width="3" stroke-linejoin="round"/>')
print(round_face(c, hair_front=hair))
