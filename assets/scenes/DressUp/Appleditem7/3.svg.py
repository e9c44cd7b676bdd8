#!/usr/bin/env python3
"""Wardrobe 7 (second model): top 3."""
from dressupkit import item

print(item(7, 3), end="")
