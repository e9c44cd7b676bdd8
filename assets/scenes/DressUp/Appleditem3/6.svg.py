#!/usr/bin/env python3
"""Wardrobe 3 (first model): top 6."""
from dressupkit import item

print(item(3, 6), end="")
