#!/usr/bin/env python3
"""Model button: the face of model 1 in a round frame."""
from dressupkit import face_button

print(face_button(1), end="")
