#!/usr/bin/env python3
"""Wardrobe 4 (first model): the grid's card of skirt 1."""
from dressupkit import thumbnail

print(thumbnail(4, 1), end="")
