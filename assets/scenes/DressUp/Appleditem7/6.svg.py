#!/usr/bin/env python3
"""Wardrobe 7 (second model): top 6."""
from dressupkit import item

print(item(7, 6), end="")
