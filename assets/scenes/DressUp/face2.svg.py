#!/usr/bin/env python3
"""Model button: the face of model 2 in a round frame."""
from dressupkit import face_button

print(face_button(2), end="")
