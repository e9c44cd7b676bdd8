#!/usr/bin/env python3
"""The girl's top, neck and long hair."""
from nailkit import girl_body
print(girl_body())
