#!/usr/bin/env python3
"""Model 2: head."""
from dressupkit import head

print(head(2), end="")
