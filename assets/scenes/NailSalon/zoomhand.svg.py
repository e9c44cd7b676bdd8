#!/usr/bin/env python3
"""The hand at twice the size on the polish card, cut below the palm."""
from nailkit import hand_picture
print(hand_picture(scale=2.0, crop=300))
