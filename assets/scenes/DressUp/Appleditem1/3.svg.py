#!/usr/bin/env python3
"""Wardrobe 1 (first model): hair clip 3."""
from dressupkit import item

print(item(1, 3), end="")
