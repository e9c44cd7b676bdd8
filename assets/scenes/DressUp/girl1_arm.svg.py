#!/usr/bin/env python3
"""Model 1: arm."""
from dressupkit import arm

print(arm(1), end="")
