#!/usr/bin/env python3
"""The grown-up gate's key of the digit 6."""
from gatekit import key
print(key(6))
