#!/usr/bin/env python3
"""The second girl: a yellow swimsuit."""
from svgkit import lying_body
print(lying_body("#A86B45", "#FDD835", "#FDD835"))
