#!/usr/bin/env python3
"""The second girl's face (her hair is a picture of its own, under the cap)."""
from svgkit import face
print(face("#A86B45"))
