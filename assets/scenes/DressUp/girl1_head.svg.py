#!/usr/bin/env python3
"""Model 1: head."""
from dressupkit import head

print(head(1), end="")
