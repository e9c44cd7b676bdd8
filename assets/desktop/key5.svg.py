#!/usr/bin/env python3
"""The grown-up gate's key of the digit 5."""
from gatekit import key
print(key(5))
