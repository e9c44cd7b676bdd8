#!/usr/bin/env python3
"""The tick on a number of the grown-up gate that was tapped right."""
from gatekit import tick
print(tick())
