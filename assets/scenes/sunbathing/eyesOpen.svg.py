#!/usr/bin/env python3
"""Two bright open eyes, laid on the faces of the children on the loungers."""
import castkit
from svgkit import document
eye = castkit.Eye(5.5, 7, 2, 2, -3)
print(document(46, 20, castkit.eye(10, 10, eye) + "\n" + castkit.eye(36, 10, eye)), end="")
