#!/usr/bin/env python3
"""The card behind the zoomed hand."""
from nailkit import card
print(card(660, 620, "#FFF0F5"))
