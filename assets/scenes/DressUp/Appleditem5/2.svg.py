#!/usr/bin/env python3
"""Wardrobe 5 (second model): hair clip 2."""
from dressupkit import item

print(item(5, 2), end="")
