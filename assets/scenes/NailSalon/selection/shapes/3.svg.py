#!/usr/bin/env python3
"""The choice of nail shape 3, also the copy under the finger."""
from nailkit import choice_shape
print(choice_shape(3))
