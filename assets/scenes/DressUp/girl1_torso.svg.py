#!/usr/bin/env python3
"""Model 1: torso."""
from dressupkit import torso

print(torso(1), end="")
