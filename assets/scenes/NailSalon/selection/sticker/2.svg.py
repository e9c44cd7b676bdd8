#!/usr/bin/env python3
"""The choice of sticker 2, also the copy under the finger."""
from nailkit import choice_sticker
print(choice_sticker(2))
