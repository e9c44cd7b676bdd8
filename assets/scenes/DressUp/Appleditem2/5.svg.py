#!/usr/bin/env python3
"""Wardrobe 2 (first model): ring 5."""
from dressupkit import item

print(item(2, 5), end="")
