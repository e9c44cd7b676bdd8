#!/usr/bin/env python3
"""Wardrobe 4 (first model): skirt 5."""
from dressupkit import item

print(item(4, 5), end="")
