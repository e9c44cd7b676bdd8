#!/usr/bin/env python3
"""The boy on the first lounger: bare chest, blue swim shorts."""
from castkit import colours, lying_body
print(lying_body(colours("sunboy"), None, "#1E88E5", shorts=True))
