#!/usr/bin/env python3
"""The first girl: a red swimsuit with white trim."""
from castkit import colours, lying_body
print(lying_body(colours("sunbather1"), "#E53935", "#E53935"))
