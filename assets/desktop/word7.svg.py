#!/usr/bin/env python3
"""The grown-up gate's number 7, written as a word."""
from gatekit import word
print(word(7))
