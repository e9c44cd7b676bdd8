#!/usr/bin/env python3
"""Wardrobe 7 (second model): top 1."""
from dressupkit import item

print(item(7, 1), end="")
