#!/usr/bin/env python3
"""Wardrobe 6 (second model): ring 5."""
from dressupkit import item

print(item(6, 5), end="")
