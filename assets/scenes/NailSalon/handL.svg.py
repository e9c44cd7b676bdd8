#!/usr/bin/env python3
"""The girl's hand on the left of the screen, back towards us, thumb on the right."""
from nailkit import hand_picture
print(hand_picture())
