#!/usr/bin/env python3
"""Category button 2: shapes, polish, stickers, nail art."""
from nailkit import category_button
print(category_button(2))
