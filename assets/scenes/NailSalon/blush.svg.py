#!/usr/bin/env python3
"""Her rosy cheeks."""
from nailkit import girl_blush
print(girl_blush())
