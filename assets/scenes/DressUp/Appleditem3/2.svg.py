#!/usr/bin/env python3
"""Wardrobe 3 (first model): top 2."""
from dressupkit import item

print(item(3, 2), end="")
