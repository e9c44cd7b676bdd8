#!/usr/bin/env python3
"""The boy on the first lounger: bare chest, blue swim shorts."""
from svgkit import lying_body
print(lying_body("#E0A872", None, "#1E88E5", shorts=True))
