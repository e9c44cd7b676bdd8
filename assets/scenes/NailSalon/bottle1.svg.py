#!/usr/bin/env python3
"""A bottle of nail polish, colour 1."""
from nailkit import bottle
print(bottle(1))
