#!/usr/bin/env python3
"""Wardrobe 5 (second model): hair clip 4."""
from dressupkit import item

print(item(5, 4), end="")
