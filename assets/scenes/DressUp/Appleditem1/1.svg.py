#!/usr/bin/env python3
"""Wardrobe 1 (first model): hair clip 1."""
from dressupkit import item

print(item(1, 1), end="")
