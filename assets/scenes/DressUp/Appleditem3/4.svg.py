#!/usr/bin/env python3
"""Wardrobe 3 (first model): top 4."""
from dressupkit import item

print(item(3, 4), end="")
