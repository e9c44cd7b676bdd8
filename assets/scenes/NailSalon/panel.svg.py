#!/usr/bin/env python3
"""The card behind a grid of choices."""
from nailkit import card
print(card(180, 320))
