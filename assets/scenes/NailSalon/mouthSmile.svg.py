#!/usr/bin/env python3
"""Her smile."""
from nailkit import girl_mouth
print(girl_mouth(False))
