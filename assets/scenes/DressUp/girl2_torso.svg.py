#!/usr/bin/env python3
"""Model 2: torso."""
from dressupkit import torso

print(torso(2), end="")
