#!/usr/bin/env python3
"""Wardrobe 4 (first model): skirt 6."""
from dressupkit import item

print(item(4, 6), end="")
