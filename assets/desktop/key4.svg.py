#!/usr/bin/env python3
"""The grown-up gate's key of the digit 4."""
from gatekit import key
print(key(4))
