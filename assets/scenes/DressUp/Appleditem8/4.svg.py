#!/usr/bin/env python3
"""Wardrobe 8 (second model): bottom 4."""
from dressupkit import item

print(item(8, 4), end="")
