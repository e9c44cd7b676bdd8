#!/usr/bin/env python3
"""The second visitor: a girl with two black plaits in a green sports top."""
from svgkit import standing_body
back = ('<path d="M42 40 Q22 60 28 100" stroke="#212121" stroke-width="12" fill="none" stroke-linecap="round"/>'
        '<path d="M98 40 Q118 60 112 100" stroke="#212121" stroke-width="12" fill="none" stroke-linecap="round"/>'
        '<circle cx="28" cy="102" r="6" fill="#FF4081"/><circle cx="112" cy="102" r="6" fill="#FF4081"/>')
front = ('<path d="M38 42 Q38 10 70 10 Q102 10 102 42 Q86 28 70 30 Q54 28 38 42 Z" '
         'fill="#212121" stroke="#000000" stroke-width="3" stroke-linejoin="round"/>')
print(standing_body("#F5C9A0", back, front, "#43A047", "#1B5E20", "#FF4081"))
