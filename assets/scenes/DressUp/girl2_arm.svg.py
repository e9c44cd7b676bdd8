#!/usr/bin/env python3
"""Model 2: arm."""
from dressupkit import arm

print(arm(2), end="")
