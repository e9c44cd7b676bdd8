#!/usr/bin/env python3
"""The choice of nail shape 4, also the copy under the finger."""
from nailkit import choice_shape
print(choice_shape(4))
