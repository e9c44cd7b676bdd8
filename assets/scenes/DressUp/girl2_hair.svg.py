#!/usr/bin/env python3
"""Model 2: hair."""
from dressupkit import hair

print(hair(2), end="")
