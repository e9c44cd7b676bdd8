#!/usr/bin/env python3
"""Wardrobe 7 (second model): top 2."""
from dressupkit import item

print(item(7, 2), end="")
