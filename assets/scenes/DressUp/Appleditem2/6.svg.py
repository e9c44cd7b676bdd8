#!/usr/bin/env python3
"""Wardrobe 2 (first model): ring 6."""
from dressupkit import item

print(item(2, 6), end="")
