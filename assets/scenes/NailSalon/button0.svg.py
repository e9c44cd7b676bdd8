#!/usr/bin/env python3
"""Category button 0: shapes, polish, stickers, nail art."""
from nailkit import category_button
print(category_button(0))
