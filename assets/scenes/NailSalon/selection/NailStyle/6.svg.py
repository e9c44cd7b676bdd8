#!/usr/bin/env python3
"""The choice of nail art 6, also the copy under the finger."""
from nailkit import choice_style
print(choice_style(6))
