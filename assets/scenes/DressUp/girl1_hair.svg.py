#!/usr/bin/env python3
"""Model 1: hair."""
from dressupkit import hair

print(hair(1), end="")
