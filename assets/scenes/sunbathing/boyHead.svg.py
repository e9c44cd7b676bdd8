#!/usr/bin/env python3
"""The boy's face with short brown hair and a fringe."""
from svgkit import face
hair = ('<path d="M16 48 Q14 14 50 14 Q86 14 84 48 Q76 32 64 34 Q56 26 46 32 Q30 28 16 48 Z" '
        'fill="#6D4C41" stroke="#3E2723" stroke-width="3" stroke-linejoin="round"/>')
print(face("#E0A872", hair_front=hair))
