#!/usr/bin/env python3
"""Wardrobe 8 (second model): bottom 5."""
from dressupkit import item

print(item(8, 5), end="")
