#!/usr/bin/env python3
"""The green done button."""
from nailkit import done_button
print(done_button())
