#!/usr/bin/env python3
"""Model 2: legs."""
from dressupkit import legs

print(legs(2), end="")
