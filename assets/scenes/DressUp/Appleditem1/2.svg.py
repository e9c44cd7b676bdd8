#!/usr/bin/env python3
"""Wardrobe 1 (first model): hair clip 2."""
from dressupkit import item

print(item(1, 2), end="")
