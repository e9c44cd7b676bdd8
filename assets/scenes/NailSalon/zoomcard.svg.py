#!/usr/bin/env python3
"""The card behind the zoomed hand; it ends below the salon's sign, which stays whole."""
from nailkit import card
print(card(660, 532, "#FFF0F5"))
