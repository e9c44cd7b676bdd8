#!/usr/bin/env python3
"""Her wide happy smile."""
from nailkit import girl_mouth
print(girl_mouth(True))
