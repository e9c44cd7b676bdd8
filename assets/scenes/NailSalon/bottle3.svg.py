#!/usr/bin/env python3
"""A bottle of nail polish, colour 3."""
from nailkit import bottle
print(bottle(3))
