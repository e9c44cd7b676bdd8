#!/usr/bin/env python3
"""The girl's other hand, thumb on the left."""
from nailkit import hand_picture
print(hand_picture(mirror=True))
