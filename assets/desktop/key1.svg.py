#!/usr/bin/env python3
"""The grown-up gate's key of the digit 1."""
from gatekit import key
print(key(1))
