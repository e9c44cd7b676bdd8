#!/usr/bin/env python3
"""Hearts that float up when she is happy."""
from nailkit import little_hearts
print(little_hearts())
