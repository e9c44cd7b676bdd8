#!/usr/bin/env python3
"""Wardrobe 2 (first model): ring 4."""
from dressupkit import item

print(item(2, 4), end="")
