#!/usr/bin/env python3
"""Wardrobe 7 (second model): top 5."""
from dressupkit import item

print(item(7, 5), end="")
