#!/usr/bin/env python3
"""Wardrobe 2 (first model): ring 1."""
from dressupkit import item

print(item(2, 1), end="")
