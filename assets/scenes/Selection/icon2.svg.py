#!/usr/bin/env python3
"""Board 2, juice, 222 x 166: a tall glass of orange juice with a straw and a lemon slice."""

from svgkit import document

def label(text):
    return (f'<text x="111" y="156" font-family="DejaVu Sans" font-weight="bold" font-size="25" '
            f'fill="#ffffff" stroke="#0277BD" stroke-width="6" paint-order="stroke" '
            f'text-anchor="middle">{text}</text>')

p = [
    # an orange beside the glass
    '<circle cx="160" cy="98" r="24" fill="#FB8C00" stroke="#E65100" stroke-width="3"/>',
    '<path d="M160 74 q6 -10 16 -8 q-4 10 -16 8" fill="#43A047"/>',
    # the glass: juice inside a clear glass with a shine
    '<path d="M76 22 L136 22 L128 124 Q127 130 120 130 L92 130 Q85 130 84 124 Z" fill="#E1F5FE" stroke="#81D4FA" stroke-width="3"/>',
    '<path d="M80 44 L132 44 L126 122 L86 122 Z" fill="#FFA726"/>',
    '<path d="M80 44 L132 44 L131 54 L81 54 Z" fill="#FFCC80"/>',
    '<path d="M90 56 L94 116" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity="0.6"/>',
    # straw and lemon slice
    '<path d="M114 60 L126 6 L142 6" stroke="#E91E63" stroke-width="7" fill="none" stroke-linecap="round" stroke-linejoin="round"/>',
    '<circle cx="80" cy="30" r="16" fill="#FFEE58" stroke="#FBC02D" stroke-width="3"/>',
    '<path d="M80 30 L80 16 M80 30 L92 24 M80 30 L92 38 M80 30 L68 24 M80 30 L68 38 M80 30 L80 44" stroke="#FBC02D" stroke-width="2"/>',
    label("Juice"),
]
print(document(222, 166, "\n".join(p)))
