"""Small helpers for picture templates (assets/**/*.svg.py print one SVG document)."""

import math


def document(width, height, body):
    """An SVG document of the given pixel size around the body text."""
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
        f'viewBox="0 0 {width} {height}">\n{body}\n</svg>\n'
    )


def star_points(cx, cy, outer, inner, points=5, turn=-90.0):
    """The corners of a star as an SVG points list, first tip pointing up by default."""
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 180.0 / points)
        pts.append(f"{cx + r * math.cos(a):.2f},{cy + r * math.sin(a):.2f}")
    return " ".join(pts)
