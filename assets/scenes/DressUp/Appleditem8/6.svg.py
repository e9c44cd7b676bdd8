#!/usr/bin/env python3
"""Wardrobe 8 (second model): bottom 6."""
from dressupkit import item

print(item(8, 6), end="")
