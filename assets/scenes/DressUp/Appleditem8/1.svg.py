#!/usr/bin/env python3
"""Wardrobe 8 (second model): bottom 1."""
from dressupkit import item

print(item(8, 1), end="")
