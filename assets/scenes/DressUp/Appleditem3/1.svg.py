#!/usr/bin/env python3
"""Wardrobe 3 (first model): top 1."""
from dressupkit import item

print(item(3, 1), end="")
