#!/usr/bin/env python3
"""Wardrobe 7 (second model): top 4."""
from dressupkit import item

print(item(7, 4), end="")
