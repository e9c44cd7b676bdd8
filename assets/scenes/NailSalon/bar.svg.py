#!/usr/bin/env python3
"""The bar behind the category buttons."""
from nailkit import card
print(card(104, 440, "#F3E5F5", "#BA68C8"))
