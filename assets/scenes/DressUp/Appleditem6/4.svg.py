#!/usr/bin/env python3
"""Wardrobe 6 (second model): ring 4."""
from dressupkit import item

print(item(6, 4), end="")
