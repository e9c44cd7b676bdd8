#!/usr/bin/env python3
"""Wardrobe 3 (first model): top 3."""
from dressupkit import item

print(item(3, 3), end="")
