#!/usr/bin/env python3
"""Wardrobe 2 (first model): ring 2."""
from dressupkit import item

print(item(2, 2), end="")
