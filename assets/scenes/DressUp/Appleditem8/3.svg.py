#!/usr/bin/env python3
"""Wardrobe 8 (second model): bottom 3."""
from dressupkit import item

print(item(8, 3), end="")
