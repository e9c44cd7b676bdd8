#!/usr/bin/env python3
"""Wardrobe 1 (first model): hair clip 5."""
from dressupkit import item

print(item(1, 5), end="")
