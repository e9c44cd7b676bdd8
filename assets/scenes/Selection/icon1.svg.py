#!/usr/bin/env python3
"""Board 1, cleaning, 222 x 166: a broom sweeping beside a small blue pool, and its name."""

from svgkit import document

def label(text):
    return (f'<text x="111" y="156" font-family="DejaVu Sans" font-weight="bold" font-size="25" '
            f'fill="#ffffff" stroke="#0277BD" stroke-width="6" paint-order="stroke" '
            f'text-anchor="middle">{text}</text>')

p = [
    # the pool: white rim, blue water, ripples and a ladder
    '<rect x="92" y="52" width="116" height="66" rx="14" fill="#ffffff" stroke="#90A4AE" stroke-width="3"/>',
    '<rect x="100" y="60" width="100" height="50" rx="9" fill="#29B6F6"/>',
    '<path d="M108 78 q8 -6 16 0 q8 6 16 0 M150 94 q8 -6 16 0 q8 6 16 0" stroke="#E1F5FE" stroke-width="3" fill="none"/>',
    '<path d="M186 40 V70 M198 40 V70 M186 50 H198 M186 60 H198" stroke="#B0BEC5" stroke-width="4" stroke-linecap="round"/>',
    # the broom: long wooden handle, red binding, straw bristles
    '<path d="M30 10 L78 92" stroke="#8D6E63" stroke-width="8" stroke-linecap="round"/>',
    '<path d="M62 82 L90 66 L98 80 L70 96 Z" fill="#E53935"/>',
    '<path d="M70 96 L98 80 L122 120 L84 132 Z" fill="#FFCA28" stroke="#F9A825" stroke-width="3"/>',
    '<path d="M88 96 L100 126 M96 92 L110 122 M80 100 L92 128" stroke="#F9A825" stroke-width="2"/>',
    # dust puffs
    '<circle cx="60" cy="120" r="6" fill="#BCAAA4"/><circle cx="48" cy="112" r="4" fill="#D7CCC8"/>',
    label("Cleaning"),
]
print(document(222, 166, "\n".join(p)))
