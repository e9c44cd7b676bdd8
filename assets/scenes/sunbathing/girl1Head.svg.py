#!/usr/bin/env python3
"""The first girl's face with long golden hair and a fringe."""
from castkit import colours, round_face
c = colours("sunbather1")
back = (f'<path d="M12 56 Q6 12 50 10 Q94 12 88 56 L92 96 H8 Z" fill="{c.hair}" stroke="{c.hair_dark}" '
        'stroke-width="3" stroke-linejoin="round"/>')
front = (f'<path d="M18 44 Q20 16 50 16 Q80 16 82 44 Q70 30 56 36 Q46 26 36 36 Q26 32 18 44 Z" '
         f'fill="{c.hair}" stroke="{c.hair_dark}" stroke-width="3" stroke-linejoin="round"/>')
print(round_face(c, hair_back=back, hair_front=front))
