#!/usr/bin/env python3
"""The nail polish brush."""
from nailkit import brush
print(brush())
