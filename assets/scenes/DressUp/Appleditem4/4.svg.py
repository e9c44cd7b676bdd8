#!/usr/bin/env python3
"""Wardrobe 4 (first model): skirt 4."""
from dressupkit import item

print(item(4, 4), end="")
