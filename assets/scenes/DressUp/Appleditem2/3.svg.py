#!/usr/bin/env python3
"""Wardrobe 2 (first model): ring 3."""
from dressupkit import item

print(item(2, 3), end="")
