#!/usr/bin/env python3
"""The second girl: a yellow swimsuit."""
from castkit import colours, lying_body
print(lying_body(colours("sunbather2"), "#FDD835", "#FDD835"))
