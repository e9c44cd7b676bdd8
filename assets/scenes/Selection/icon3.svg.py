#!/usr/bin/env python3
"""Board 3, injuries, 222 x 166: a first-aid box with a red cross and a crossed plaster."""

from svgkit import document

def label(text):
    return (f'<text x="111" y="156" font-family="DejaVu Sans" font-weight="bold" font-size="25" '
            f'fill="#ffffff" stroke="#0277BD" stroke-width="6" paint-order="stroke" '
            f'text-anchor="middle">{text}</text>')

p = [
    # the first-aid box
    '<rect x="88" y="10" width="44" height="20" rx="6" fill="none" stroke="#B71C1C" stroke-width="7"/>',
    '<rect x="56" y="26" width="110" height="90" rx="14" fill="#ffffff" stroke="#E53935" stroke-width="5"/>',
    '<rect x="98" y="42" width="26" height="60" rx="4" fill="#E53935"/>',
    '<rect x="81" y="59" width="60" height="26" rx="4" fill="#E53935"/>',
    # a plaster laid across the corner
    '<g transform="rotate(-35 176 104)">'
    '<rect x="140" y="92" width="72" height="26" rx="13" fill="#FFCC80" stroke="#E0A060" stroke-width="2"/>'
    '<rect x="164" y="94" width="24" height="22" rx="3" fill="#FFE0B2"/>'
    '<circle cx="152" cy="105" r="2" fill="#E0A060"/><circle cx="200" cy="105" r="2" fill="#E0A060"/></g>',
    label("Injuries"),
]
print(document(222, 166, "\n".join(p)))
