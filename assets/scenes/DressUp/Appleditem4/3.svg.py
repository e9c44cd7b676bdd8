#!/usr/bin/env python3
"""Wardrobe 4 (first model): skirt 3."""
from dressupkit import item

print(item(4, 3), end="")
