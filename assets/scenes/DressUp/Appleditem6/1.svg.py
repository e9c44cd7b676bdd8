#!/usr/bin/env python3
"""Wardrobe 6 (second model): ring 1."""
from dressupkit import item

print(item(6, 1), end="")
