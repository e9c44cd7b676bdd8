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


def sun_rays(cx, cy, inner, outer, width, count=12, colour="#FFB300"):
    """Rays around a sun: `count` rounded strokes from radius inner to outer."""
    rays = []
    for i in range(count):
        a = math.radians(i * 360.0 / count)
        rays.append(
            f'<path d="M{cx + inner * math.cos(a):.1f} {cy + inner * math.sin(a):.1f} '
            f'L{cx + outer * math.cos(a):.1f} {cy + outer * math.sin(a):.1f}" stroke="{colour}" '
            f'stroke-width="{width}" stroke-linecap="round"/>'
        )
    return rays


def smiling_sun(size, blush=True):
    """The game's smiling sun with rays, drawn to fill a size x size picture."""
    s = size / 150.0
    c = 75 * s

    def n(v):
        return f"{v * s:.2f}"

    parts = sun_rays(c, c, 46 * s, 70 * s, n(10))
    parts.append(f'<circle cx="{n(75)}" cy="{n(75)}" r="{n(44)}" fill="#FFEB3B" stroke="#FFA000" stroke-width="4"/>')
    parts.append(f'<circle cx="{n(60)}" cy="{n(68)}" r="{n(5)}" fill="#5D4037"/>'
                 f'<circle cx="{n(90)}" cy="{n(68)}" r="{n(5)}" fill="#5D4037"/>')
    parts.append(f'<path d="M{n(58)} {n(86)} Q{n(75)} {n(102)} {n(92)} {n(86)}" stroke="#5D4037" '
                 f'stroke-width="4" fill="none" stroke-linecap="round"/>')
    if blush:
        parts.append(f'<ellipse cx="{n(52)}" cy="{n(84)}" rx="{n(7)}" ry="{n(4)}" fill="#FF8A65" opacity="0.7"/>'
                     f'<ellipse cx="{n(98)}" cy="{n(84)}" rx="{n(7)}" ry="{n(4)}" fill="#FF8A65" opacity="0.7"/>')
    return document(size, size, "\n".join(parts))


def tile_lines(x0, y0, x1, y1, dx, dy, stroke, width):
    """The joints of a tiled floor over the box (x0, y0)-(x1, y1): verticals every dx, then
    horizontals every dy (dy 0 for verticals only)."""
    lines = [f'<path d="M{x} {y0} V{y1}" stroke="{stroke}" stroke-width="{width}"/>' for x in range(x0, x1 + 1, dx)]
    if dy:
        lines += [f'<path d="M{x0} {y} H{x1}" stroke="{stroke}" stroke-width="{width}"/>' for y in range(y0, y1 + 1, dy)]
    return lines
