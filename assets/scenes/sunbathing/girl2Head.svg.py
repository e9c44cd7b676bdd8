#!/usr/bin/env python3
"""The second girl's face (her hair is a picture of its own, under the cap)."""
from castkit import colours, round_face
print(round_face(colours("sunbather2")))
