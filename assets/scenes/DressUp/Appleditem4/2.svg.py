#!/usr/bin/env python3
"""Wardrobe 4 (first model): skirt 2."""
from dressupkit import item

print(item(4, 2), end="")
