#!/usr/bin/env python3
"""The grown-up gate's key of the digit 3."""
from gatekit import key
print(key(3))
