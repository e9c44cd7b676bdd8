#!/usr/bin/env python3
"""Wardrobe 5 (second model): hair clip 3."""
from dressupkit import item

print(item(5, 3), end="")
