#!/usr/bin/env python3
"""Wardrobe 6 (second model): ring 6."""
from dressupkit import item

print(item(6, 6), end="")
