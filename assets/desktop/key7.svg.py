#!/usr/bin/env python3
"""The grown-up gate's key of the digit 7."""
from gatekit import key
print(key(7))
