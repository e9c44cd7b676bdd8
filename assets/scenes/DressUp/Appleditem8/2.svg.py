#!/usr/bin/env python3
"""Wardrobe 8 (second model): bottom 2."""
from dressupkit import item

print(item(8, 2), end="")
