#!/usr/bin/env python3
"""The toy reward, 200 x 190: a yellow rubber duck wearing a tiny swimming ring."""

from svgkit import document

p = [
    '<ellipse cx="100" cy="178" rx="70" ry="9" fill="#01579B" opacity="0.35"/>',
    # body and tail
    '<path d="M30 120 Q20 84 48 92 Q60 70 100 80 Q160 70 170 112 Q176 160 110 166 Q44 170 30 120 Z" fill="#FFEB3B" stroke="#F9A825" stroke-width="4"/>',
    # head
    '<circle cx="128" cy="62" r="40" fill="#FFEB3B" stroke="#F9A825" stroke-width="4"/>',
    '<circle cx="142" cy="52" r="8" fill="#263238"/><circle cx="145" cy="49" r="3" fill="#ffffff"/>',
    '<ellipse cx="126" cy="74" rx="9" ry="5" fill="#FF8A65" opacity="0.7"/>',
    # beak
    '<path d="M160 66 Q188 62 190 74 Q180 86 158 80 Z" fill="#FB8C00" stroke="#E65100" stroke-width="3"/>',
    # wing
    '<path d="M70 110 Q96 100 118 116 Q100 140 72 128 Z" fill="#FDD835" stroke="#F9A825" stroke-width="3"/>',
    # the swimming ring round its middle
    '<path d="M40 140 Q100 170 168 136" stroke="#E53935" stroke-width="14" fill="none" stroke-linecap="round"/>',
    '<path d="M74 153 L80 158 M118 156 L124 152" stroke="#ffffff" stroke-width="14"/>',
]
print(document(200, 190, "\n".join(p)))
