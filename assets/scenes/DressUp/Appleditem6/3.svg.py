#!/usr/bin/env python3
"""Wardrobe 6 (second model): ring 3."""
from dressupkit import item

print(item(6, 3), end="")
