#!/usr/bin/env python3
"""Board 4, dress-up, 222 x 166: a pink summer dress on a hanger."""

from svgkit import document

def label(text):
    return (f'<text x="111" y="156" font-family="DejaVu Sans" font-weight="bold" font-size="25" '
            f'fill="#ffffff" stroke="#0277BD" stroke-width="6" paint-order="stroke" '
            f'text-anchor="middle">{text}</text>')

p = [
    # the hanger
    '<path d="M111 6 q10 0 10 9 q0 7 -10 10" stroke="#8D6E63" stroke-width="4" fill="none" stroke-linecap="round"/>',
    '<path d="M111 25 L60 46 H162 Z" fill="none" stroke="#8D6E63" stroke-width="5" stroke-linejoin="round"/>',
    # the dress: straps, bodice, belt, wide skirt with polka dots
    '<path d="M90 40 L96 62 M132 40 L126 62" stroke="#EC407A" stroke-width="6" stroke-linecap="round"/>',
    '<path d="M92 60 L130 60 L134 86 L88 86 Z" fill="#F06292" stroke="#D81B60" stroke-width="3"/>',
    '<rect x="86" y="84" width="50" height="9" rx="4" fill="#FFEB3B"/>',
    '<path d="M88 92 L134 92 L168 132 Q111 146 54 132 Z" fill="#F48FB1" stroke="#D81B60" stroke-width="3"/>',
    '<circle cx="88" cy="118" r="5" fill="#ffffff"/><circle cx="112" cy="106" r="5" fill="#ffffff"/>'
    '<circle cx="136" cy="118" r="5" fill="#ffffff"/><circle cx="112" cy="130" r="5" fill="#ffffff"/>',
    '<path d="M104 70 l7 6 l7 -6" stroke="#ffffff" stroke-width="3" fill="none"/>',
    label("Dress Up"),
]
print(document(222, 166, "\n".join(p)))
