#!/usr/bin/env python3
"""Wardrobe 4 (first model): skirt 1."""
from dressupkit import item

print(item(4, 1), end="")
