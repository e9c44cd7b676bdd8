#!/usr/bin/env python3
"""Wardrobe 6 (second model): ring 2."""
from dressupkit import item

print(item(6, 2), end="")
