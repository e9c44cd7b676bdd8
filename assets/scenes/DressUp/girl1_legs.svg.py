#!/usr/bin/env python3
"""Model 1: legs."""
from dressupkit import legs

print(legs(1), end="")
