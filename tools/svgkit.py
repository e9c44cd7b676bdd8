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


def _limb(points, colour, width, outline="#5D4037"):
    """A rounded limb along the points, outlined: a wider dark stroke under the colour."""
    d = "M" + " L".join(f"{x} {y}" for x, y in points)
    return [
        f'<path d="{d}" stroke="{outline}" stroke-width="{width + 5}" fill="none" stroke-linecap="round" stroke-linejoin="round"/>',
        f'<path d="{d}" stroke="{colour}" stroke-width="{width}" fill="none" stroke-linecap="round" stroke-linejoin="round"/>',
    ]


def lying_body(skin, top, bottoms, shorts=False):
    """A child lying back on a sun lounger, without the head, 250 x 110: the shoulders up on
    the left at (30, 48), the hips at (70, 96), the legs stretched to the right, an arm resting
    on the tummy. `top` is None for a bare chest; `shorts` makes the bottoms swim shorts."""
    p = []
    p += _limb([(78, 98), (236, 98)], skin, 18)
    p += _limb([(78, 92), (158, 72), (230, 90)], skin, 18)
    p.append(f'<ellipse cx="242" cy="90" rx="8" ry="13" fill="{skin}" stroke="#5D4037" stroke-width="3"/>')
    p += _limb([(28, 36), (34, 46)], skin, 16)
    p += _limb([(38, 52), (70, 90)], top or skin, 44)
    if shorts:
        p.append(f'<rect x="46" y="74" width="76" height="34" rx="12" fill="{bottoms}" stroke="#5D4037" stroke-width="3"/>')
        p.append('<path d="M64 80 V104 M84 80 V104 M104 80 V104" stroke="#ffffff" stroke-width="4" opacity="0.7"/>')
    else:
        p.append(f'<path d="M50 80 Q74 70 100 86 L98 106 Q70 110 52 104 Z" fill="{bottoms}" stroke="#5D4037" stroke-width="3" stroke-linejoin="round"/>')
    if top:
        p.append('<path d="M24 56 Q40 48 52 70" stroke="#ffffff" stroke-width="4" fill="none" opacity="0.6"/>')
    p += _limb([(42, 54), (60, 84), (96, 84)], skin, 13)
    p.append(f'<circle cx="100" cy="84" r="8" fill="{skin}" stroke="#5D4037" stroke-width="3"/>')
    return document(250, 110, "\n".join(p))


def face(skin, hair_back="", hair_front="", size=100):
    """A round face without eyes and mouth (those are sprites of their own), centred at
    (50, 52) of a 100 x 100 picture, with cheeks and ears; hair drawn behind and in front."""
    p = [hair_back,
         f'<circle cx="16" cy="56" r="9" fill="{skin}" stroke="#5D4037" stroke-width="3"/>',
         f'<circle cx="84" cy="56" r="9" fill="{skin}" stroke="#5D4037" stroke-width="3"/>',
         f'<circle cx="50" cy="52" r="34" fill="{skin}" stroke="#5D4037" stroke-width="4"/>',
         '<ellipse cx="30" cy="64" rx="7" ry="4" fill="#FF8A65" opacity="0.7"/>',
         '<ellipse cx="70" cy="64" rx="7" ry="4" fill="#FF8A65" opacity="0.7"/>',
         hair_front]
    return document(size, size, "\n".join(x for x in p if x))


def standing_body(skin, hair_back, hair_front, top, bottoms, shoes):
    """A child standing, without the arms (a sprite of their own), 140 x 230: the head at the
    top, the shoulders at y 84, the feet on the bottom edge."""
    p = [hair_back]
    p += _limb([(56, 180), (54, 216)], skin, 16)
    p += _limb([(84, 180), (86, 216)], skin, 16)
    p.append(f'<ellipse cx="50" cy="220" rx="14" ry="8" fill="{shoes}" stroke="#5D4037" stroke-width="3"/>')
    p.append(f'<ellipse cx="90" cy="220" rx="14" ry="8" fill="{shoes}" stroke="#5D4037" stroke-width="3"/>')
    p.append(f'<rect x="44" y="142" width="52" height="40" rx="10" fill="{bottoms}" stroke="#5D4037" stroke-width="3"/>')
    p.append(f'<rect x="62" y="70" width="16" height="18" fill="{skin}" stroke="#5D4037" stroke-width="3"/>')
    p.append(f'<rect x="42" y="82" width="56" height="68" rx="16" fill="{top}" stroke="#5D4037" stroke-width="3"/>')
    p.append('<path d="M50 104 H90" stroke="#ffffff" stroke-width="5" opacity="0.7"/>')
    p.append(f'<circle cx="70" cy="44" r="32" fill="{skin}" stroke="#5D4037" stroke-width="4"/>')
    p.append('<circle cx="58" cy="44" r="4.5" fill="#3E2723"/><circle cx="82" cy="44" r="4.5" fill="#3E2723"/>')
    p.append('<path d="M58 58 Q70 68 82 58" stroke="#3E2723" stroke-width="3.5" fill="none" stroke-linecap="round"/>')
    p.append('<ellipse cx="50" cy="56" rx="6" ry="3.5" fill="#FF8A65" opacity="0.7"/><ellipse cx="90" cy="56" rx="6" ry="3.5" fill="#FF8A65" opacity="0.7"/>')
    p.append(hair_front)
    return document(140, 230, "\n".join(x for x in p if x))
