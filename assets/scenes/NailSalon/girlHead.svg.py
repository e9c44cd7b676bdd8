#!/usr/bin/env python3
"""The girl's face."""
from nailkit import girl_head
print(girl_head())
