#!/usr/bin/env python3
"""Wardrobe 3 (first model): top 5."""
from dressupkit import item

print(item(3, 5), end="")
