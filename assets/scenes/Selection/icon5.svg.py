#!/usr/bin/env python3
"""Board 5, nail salon, 222 x 166: a bottle of red nail polish beside a hand with painted nails."""

from svgkit import document

def label(text):
    return (f'<text x="111" y="156" font-family="DejaVu Sans" font-weight="bold" font-size="25" '
            f'fill="#ffffff" stroke="#0277BD" stroke-width="6" paint-order="stroke" '
            f'text-anchor="middle">{text}</text>')

p = [
    # the polish bottle: black cap, glass bottle with red polish and a shine
    '<rect x="52" y="8" width="30" height="44" rx="6" fill="#37474F"/>',
    '<rect x="46" y="48" width="42" height="8" rx="3" fill="#263238"/>',
    '<path d="M40 56 H94 Q104 56 104 70 V118 Q104 128 94 128 H40 Q30 128 30 118 V70 Q30 56 40 56 Z" fill="#E53935" stroke="#B71C1C" stroke-width="3"/>',
    '<path d="M42 70 V112" stroke="#ffffff" stroke-width="6" stroke-linecap="round" opacity="0.5"/>',
    # a hand with painted fingernails
    '<path d="M122 130 L122 84 Q122 76 130 76 Q138 76 138 84 V62 Q138 54 146 54 Q154 54 154 62 V58 Q154 50 162 50 '
    'Q170 50 170 58 V64 Q170 56 178 56 Q186 56 186 64 V112 Q186 130 166 134 Z" fill="#FFCCBC" stroke="#D7A08C" stroke-width="3"/>',
    '<rect x="141" y="56" width="10" height="11" rx="4" fill="#E53935"/>'
    '<rect x="157" y="52" width="10" height="11" rx="4" fill="#E53935"/>'
    '<rect x="173" y="58" width="10" height="11" rx="4" fill="#E53935"/>'
    '<rect x="125" y="78" width="10" height="11" rx="4" fill="#E53935"/>',
    # sparkle
    '<path d="M196 20 L200 32 L212 36 L200 40 L196 52 L192 40 L180 36 L192 32 Z" fill="#FFD54F"/>',
    label("Nail Salon"),
]
print(document(222, 166, "\n".join(p)))
