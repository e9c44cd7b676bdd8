#!/usr/bin/env python3
"""A twinkle of light."""
from nailkit import sparkle
print(sparkle())
