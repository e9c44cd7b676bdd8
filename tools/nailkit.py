"""Drawing helpers for the nail salon's pictures (assets/scenes/NailSalon/**/*.svg.py).

One table of nails serves every picture: the girl's hands and the zoomed hand draw their
fingers from it, and every nail picture (shape, polish, sticker, style) of nail k is drawn on
the same canvas, so the four layers of a nail line up whatever the game puts on it. Nail k is
1 the thumb, 2 the index, 3 the middle, 4 the ring and 5 the little finger.
"""

import math

import castkit
from castkit import Brow, Cheeks, Ears, Eye, Eyes
from svgkit import document, star_points

# Nail k: natural width and height of the nail bed in points.
NAILS = {1: (34, 38), 2: (30, 34), 3: (32, 36), 4: (30, 34), 5: (24, 26)}
PAD = 6       # canvas margin left, right and below the cuticle
TIP_ROOM = 38  # canvas room above the natural free edge, for the longest shape

# Shape n: (name, length of the tip beyond the free edge as a share of the nail's width).
SHAPES = {0: ("natural", 0.12), 1: ("round", 0.42), 2: ("square", 0.5), 3: ("oval", 0.7),
          4: ("almond", 1.0), 5: ("coffin", 0.95)}

COLOURS = {1: ("#E53935", "#B71C1C"), 2: ("#EC407A", "#AD1457"), 3: ("#8E24AA", "#4A148C"),
           4: ("#1E88E5", "#0D47A1"), 5: ("#43A047", "#1B5E20")}

GIRL = castkit.colours("manicure")
SKIN, SKIN_DARK, NAIL_BED = GIRL.skin, GIRL.skin_dark, "#FBE3E8"


def canvas(k):
    """The canvas (width, height) of every picture of nail k."""
    w, h = NAILS[k]
    return w + 2 * PAD, h + PAD + TIP_ROOM


def anchor_y(k):
    """The share of the canvas height from its bottom to the cuticle (the node's anchor)."""
    return PAD / canvas(k)[1]


def nail_outline(k, shape, ox=0.0, oy=0.0, scale=1.0):
    """The outline path of nail k filed to the shape, in canvas points moved by (ox, oy)."""
    w, h = NAILS[k]
    cw, ch = canvas(k)
    s = scale

    def pt(x, y):
        return f"{ox + x * s:.2f} {oy + y * s:.2f}"

    x0, x1, cx = PAD, PAD + w, cw / 2
    yc = ch - PAD          # cuticle
    yf = yc - h            # natural free edge
    e = SHAPES[shape][1] * w
    r = w * 0.42
    d = [f"M{pt(x0, yf)}", f"L{pt(x0, yc - r)}", f"Q{pt(x0, yc)} {pt(cx, yc)}",
         f"Q{pt(x1, yc)} {pt(x1, yc - r)}", f"L{pt(x1, yf)}"]
    name = SHAPES[shape][0]
    if name in ("natural", "round"):
        d.append(f"C{pt(x1, yf - e * 1.33)} {pt(x0, yf - e * 1.33)} {pt(x0, yf)}")
    elif name == "square":
        q = w * 0.16
        d += [f"L{pt(x1, yf - e + q)}", f"Q{pt(x1, yf - e)} {pt(x1 - q, yf - e)}",
              f"L{pt(x0 + q, yf - e)}", f"Q{pt(x0, yf - e)} {pt(x0, yf - e + q)}"]
    elif name == "oval":
        d += [f"C{pt(x1, yf - e * 0.7)} {pt(cx + w * 0.3, yf - e)} {pt(cx, yf - e)}",
              f"C{pt(cx - w * 0.3, yf - e)} {pt(x0, yf - e * 0.7)} {pt(x0, yf)}"]
    elif name == "almond":
        d += [f"C{pt(x1, yf - e * 0.5)} {pt(cx + w * 0.16, yf - e * 0.92)} {pt(cx, yf - e)}",
              f"C{pt(cx - w * 0.16, yf - e * 0.92)} {pt(x0, yf - e * 0.5)} {pt(x0, yf)}"]
    else:  # coffin: tapered sides, a flat tip
        t = w * 0.22
        d += [f"L{pt(x1 - t, yf - e)}", f"L{pt(x0 + t, yf - e)}"]
    d.append("Z")
    return " ".join(d)


def _nail_picture(k, body):
    cw, ch = canvas(k)
    return document(cw, ch, body)


def shape_picture(shape, k):
    """Nail k with a pearly false nail filed to the shape (no polish yet)."""
    w, h = NAILS[k]
    cw, ch = canvas(k)
    o = nail_outline(k, shape)
    gloss = (f'<path d="M{PAD + w * 0.28:.1f} {ch - PAD - h * 0.25:.1f} V{ch - PAD - h - SHAPES[shape][1] * w * 0.55:.1f}" '
             f'stroke="#ffffff" stroke-width="{max(3, w * 0.13):.1f}" stroke-linecap="round" opacity="0.9"/>')
    return _nail_picture(k, f'<path d="{o}" fill="#FFF5F8" stroke="#E58AA6" stroke-width="2.5" '
                            f'stroke-linejoin="round"/>\n{gloss}')


def polish_picture(shape, colour, k):
    """Nail k filed to the shape (0: as it grew) and painted in the colour, with a shine."""
    w, h = NAILS[k]
    cw, ch = canvas(k)
    fill, edge = COLOURS[colour]
    o = nail_outline(k, shape)
    top = ch - PAD - h - SHAPES[shape][1] * w * 0.5
    shine = (f'<path d="M{PAD + w * 0.3:.1f} {ch - PAD - h * 0.22:.1f} V{top:.1f}" stroke="#ffffff" '
             f'stroke-width="{max(3, w * 0.14):.1f}" stroke-linecap="round" opacity="0.75"/>'
             f'<circle cx="{PAD + w * 0.68:.1f}" cy="{ch - PAD - h * 0.7:.1f}" r="{w * 0.07:.1f}" fill="#ffffff" opacity="0.8"/>')
    return _nail_picture(k, f'<path d="{o}" fill="{fill}" stroke="{edge}" stroke-width="2.5" '
                            f'stroke-linejoin="round"/>\n{shine}')


# ---------------------------------------------------------------- stickers

STICKERS = {1: "star", 2: "heart", 3: "flower", 4: "butterfly", 5: "gem", 6: "rainbow"}


def heart_path(cx, cy, r):
    return (f"M{cx:.1f} {cy + r * 0.9:.1f} C{cx - r * 1.5:.1f} {cy - r * 0.1:.1f} {cx - r * 0.8:.1f} {cy - r * 1.2:.1f} "
            f"{cx:.1f} {cy - r * 0.45:.1f} C{cx + r * 0.8:.1f} {cy - r * 1.2:.1f} {cx + r * 1.5:.1f} {cy - r * 0.1:.1f} "
            f"{cx:.1f} {cy + r * 0.9:.1f} Z")


def sticker_shapes(n, cx, cy, r):
    """Sticker n drawn around (cx, cy) with radius r: a white sticker edge, then the motif."""
    edge = max(1.5, r * 0.22)
    kind = STICKERS[n]
    if kind == "star":
        pts = star_points(cx, cy, r, r * 0.46)
        return (f'<polygon points="{pts}" fill="#FFD600" stroke="#ffffff" stroke-width="{edge * 2:.1f}" stroke-linejoin="round"/>'
                f'<polygon points="{pts}" fill="#FFD600" stroke="#F9A825" stroke-width="{edge * 0.6:.1f}" stroke-linejoin="round"/>')
    if kind == "heart":
        d = heart_path(cx, cy, r * 0.95)
        return (f'<path d="{d}" fill="#E53935" stroke="#ffffff" stroke-width="{edge * 2:.1f}" stroke-linejoin="round"/>'
                f'<path d="{d}" fill="#FF1744" stroke="#B71C1C" stroke-width="{edge * 0.5:.1f}"/>'
                f'<circle cx="{cx - r * 0.38:.1f}" cy="{cy - r * 0.3:.1f}" r="{r * 0.16:.1f}" fill="#ffffff" opacity="0.8"/>')
    if kind == "flower":
        petals = []
        for i in range(5):
            a = math.radians(i * 72 - 90)
            px, py = cx + math.cos(a) * r * 0.55, cy + math.sin(a) * r * 0.55
            petals.append(f'<circle cx="{px:.1f}" cy="{py:.1f}" r="{r * 0.45:.1f}" fill="#F48FB1" stroke="#ffffff" stroke-width="{edge:.1f}"/>')
        return "".join(petals) + f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r * 0.32:.1f}" fill="#FFEB3B" stroke="#F9A825" stroke-width="{edge * 0.5:.1f}"/>'
    if kind == "butterfly":
        wings = []
        for sx in (-1, 1):
            wings.append(f'<ellipse cx="{cx + sx * r * 0.5:.1f}" cy="{cy - r * 0.3:.1f}" rx="{r * 0.5:.1f}" ry="{r * 0.55:.1f}" '
                         f'fill="#42A5F5" stroke="#ffffff" stroke-width="{edge:.1f}"/>')
            wings.append(f'<ellipse cx="{cx + sx * r * 0.42:.1f}" cy="{cy + r * 0.42:.1f}" rx="{r * 0.38:.1f}" ry="{r * 0.4:.1f}" '
                         f'fill="#AB47BC" stroke="#ffffff" stroke-width="{edge:.1f}"/>')
        return "".join(wings) + (f'<rect x="{cx - r * 0.12:.1f}" y="{cy - r * 0.75:.1f}" width="{r * 0.24:.1f}" height="{r * 1.5:.1f}" '
                                 f'rx="{r * 0.12:.1f}" fill="#37474F"/>')
    if kind == "gem":
        pts = f"{cx - r:.1f},{cy - r * 0.35:.1f} {cx - r * 0.5:.1f},{cy - r * 0.85:.1f} {cx + r * 0.5:.1f},{cy - r * 0.85:.1f} {cx + r:.1f},{cy - r * 0.35:.1f} {cx:.1f},{cy + r:.1f}"
        return (f'<polygon points="{pts}" fill="#4DD0E1" stroke="#ffffff" stroke-width="{edge * 1.6:.1f}" stroke-linejoin="round"/>'
                f'<path d="M{cx - r:.1f} {cy - r * 0.35:.1f} H{cx + r:.1f} M{cx - r * 0.35:.1f} {cy - r * 0.35:.1f} L{cx:.1f} {cy + r:.1f} L{cx + r * 0.35:.1f} {cy - r * 0.35:.1f}" '
                f'stroke="#00838F" stroke-width="{edge * 0.5:.1f}" fill="none"/>'
                f'<polygon points="{cx - r * 0.5:.1f},{cy - r * 0.85:.1f} {cx - r * 0.2:.1f},{cy - r * 0.35:.1f} {cx - r * 0.8:.1f},{cy - r * 0.35:.1f}" fill="#ffffff" opacity="0.7"/>')
    # rainbow
    arcs = []
    for i, c in enumerate(("#E53935", "#FFB300", "#43A047", "#1E88E5")):
        rr = r * (1.0 - i * 0.2)
        arcs.append(f'<path d="M{cx - rr:.1f} {cy + r * 0.35:.1f} A{rr:.1f} {rr:.1f} 0 0 1 {cx + rr:.1f} {cy + r * 0.35:.1f}" '
                    f'stroke="{c}" stroke-width="{r * 0.2:.1f}" fill="none"/>')
    back = (f'<path d="M{cx - r:.1f} {cy + r * 0.35:.1f} A{r:.1f} {r:.1f} 0 0 1 {cx + r:.1f} {cy + r * 0.35:.1f}" stroke="#ffffff" '
            f'stroke-width="{r * 0.2 + edge * 2:.1f}" fill="none" stroke-linecap="round"/>')
    return back + "".join(arcs) + (f'<circle cx="{cx - r * 0.85:.1f}" cy="{cy + r * 0.45:.1f}" r="{r * 0.3:.1f}" fill="#ffffff"/>'
                                   f'<circle cx="{cx + r * 0.85:.1f}" cy="{cy + r * 0.45:.1f}" r="{r * 0.3:.1f}" fill="#ffffff"/>')


def bed_centre(k):
    """The centre of nail k's bed on its canvas."""
    w, h = NAILS[k]
    cw, ch = canvas(k)
    return cw / 2, ch - PAD - h * 0.5


def sticker_picture(n, k):
    """Sticker n, sized to sit on the bed of nail k."""
    cx, cy = bed_centre(k)
    return _nail_picture(k, sticker_shapes(n, cx, cy, NAILS[k][0] * 0.36))


# ---------------------------------------------------------------- styles (nail art)

STYLES = {1: "dots", 2: "stripes", 3: "zigzag", 4: "hearts", 5: "glitter", 6: "checks"}


def style_pattern(n, x0, y0, w, h):
    """Nail art n over the box (x0, y0, w, h), to be clipped to a nail."""
    kind = STYLES[n]
    p = []
    if kind == "dots":
        r = w * 0.11
        for row in range(5):
            for col in range(3):
                x = x0 + w * (0.2 + col * 0.3) + (w * 0.15 if row % 2 else 0)
                y = y0 + h * (0.12 + row * 0.2)
                p.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.1f}" fill="#ffffff"/>')
    elif kind == "stripes":
        sw = w * 0.16
        for i in range(-3, 6):
            x = x0 + i * w * 0.34
            p.append(f'<path d="M{x:.1f} {y0 + h:.1f} L{x + h * 0.8:.1f} {y0:.1f}" stroke="#ffffff" stroke-width="{sw:.1f}"/>')
    elif kind == "zigzag":
        for j, c in enumerate(("#FFEB3B", "#ffffff")):
            y = y0 + h * (0.35 + j * 0.3)
            pts = " ".join(f"{x0 + i * w / 6:.1f},{y + (-1) ** i * h * 0.08:.1f}" for i in range(7))
            p.append(f'<polyline points="{pts}" stroke="{c}" stroke-width="{w * 0.14:.1f}" fill="none" stroke-linejoin="round"/>')
    elif kind == "hearts":
        for (fx, fy) in ((0.3, 0.25), (0.72, 0.5), (0.3, 0.75)):
            p.append(f'<path d="{heart_path(x0 + w * fx, y0 + h * fy, w * 0.17)}" fill="#ffffff"/>')
    elif kind == "glitter":
        for i, (fx, fy) in enumerate(((0.25, 0.15), (0.7, 0.25), (0.4, 0.45), (0.78, 0.62), (0.22, 0.7), (0.55, 0.85))):
            r = w * (0.16 if i % 2 == 0 else 0.11)
            p.append(f'<polygon points="{star_points(x0 + w * fx, y0 + h * fy, r, r * 0.35, 4)}" fill="#FFE082"/>')
            p.append(f'<circle cx="{x0 + w * (1 - fx):.1f}" cy="{y0 + h * fy:.1f}" r="{w * 0.045:.1f}" fill="#ffffff"/>')
    else:  # checks
        cell = w / 4
        for row in range(int(h / cell) + 1):
            for col in range(4):
                if (row + col) % 2 == 0:
                    p.append(f'<rect x="{x0 + col * cell:.1f}" y="{y0 + row * cell:.1f}" width="{cell:.1f}" height="{cell:.1f}" '
                             f'fill="#ffffff" opacity="0.85"/>')
    return "".join(p)


def style_picture(n, k):
    """Nail art n on the bed of nail k: the part of a nail that every shape shares."""
    w, h = NAILS[k]
    cw, ch = canvas(k)
    clip = f'<clipPath id="bed"><path d="{nail_outline(k, 0)}"/></clipPath>'
    body = style_pattern(n, PAD, ch - PAD - h - 4, w, h + 4)
    return _nail_picture(k, f'<defs>{clip}</defs><g clip-path="url(#bed)">{body}</g>')


# ---------------------------------------------------------------- hands

# The fingers of a hand seen from its back, thumb on the right, in hand-picture points:
# finger k: (centre x of the tip, top y of the tip, width, tilt in degrees clockwise).
HAND_W, HAND_H = 260, 420
FINGERS = {5: (52, 128, 36, -6), 4: (94, 84, 42, -2), 3: (138, 66, 44, 0), 2: (182, 84, 42, 3),
           1: (236, 196, 46, 30)}
FINGER_BASE = 250  # where the fingers meet the palm


def nail_place(k, mirror=False):
    """Where nail k's cuticle sits on the hand picture, and its tilt: (x, y, degrees)."""
    cx, top, fw, tilt = FINGERS[k]
    h = NAILS[k][1]
    # the finger turns about the centre of its round tip; the cuticle lies below the tip
    d = h + 6 - fw / 2
    a = math.radians(tilt)
    x, y = cx - d * math.sin(a), top + fw / 2 + d * math.cos(a)
    if mirror:
        return HAND_W - x, y, -tilt
    return x, y, tilt


def finger_path(k):
    cx, top, fw, tilt = FINGERS[k]
    length = (FINGER_BASE - top) + 40 if k != 1 else 130
    r = fw / 2
    return (f'<g transform="rotate({tilt} {cx} {top + r})">'
            + castkit.rod(cx - r, top, fw, length, GIRL) +
            f'<path d="M{cx - r * 0.5} {top + length * 0.55} Q{cx} {top + length * 0.6} {cx + r * 0.5} {top + length * 0.55}" '
            f'stroke="{SKIN_DARK}" stroke-width="2" fill="none" stroke-linecap="round"/>'
            f'</g>')


def natural_nail(k):
    """Nail k as it grew, drawn on the hand picture at its place."""
    x, y, tilt = nail_place(k)
    cw, ch = canvas(k)
    ox, oy = x - cw / 2, y - (ch - PAD)
    return (f'<g transform="rotate({tilt} {x:.2f} {y:.2f})"><path d="{nail_outline(k, 0, ox, oy)}" fill="{NAIL_BED}" '
            f'stroke="#E8A3B5" stroke-width="2"/></g>')


def hand_body(sleeve="#F06292"):
    """A hand seen from its back, fingers up, thumb on the right, with its sleeve."""
    p = [finger_path(1)]
    p.append(f'<path d="M36 250 Q34 200 60 200 H200 Q226 200 228 250 L222 340 Q214 384 172 392 H92 Q46 384 40 340 Z" '
             f'fill="{SKIN}" stroke="{SKIN_DARK}" stroke-width="3"/>')
    for k in (5, 4, 3, 2):
        p.append(finger_path(k))
    # the palm over the finger roots, then the knuckles
    p.append(f'<path d="M40 240 Q40 214 70 214 H196 Q222 214 224 244 L218 336 Q210 380 170 388 H94 Q50 380 44 336 Z" fill="{SKIN}"/>')
    for k in (5, 4, 3, 2):
        cx = FINGERS[k][0]
        p.append(f'<path d="M{cx - 8} 236 Q{cx} 230 {cx + 8} 236" stroke="{SKIN_DARK}" stroke-width="2.5" fill="none" stroke-linecap="round"/>')
    for k in NAILS:
        p.append(natural_nail(k))
    p.append(f'<rect x="70" y="370" width="124" height="60" rx="10" fill="{SKIN}"/>')
    p.append(f'<path d="M58 384 Q132 372 206 384 L212 430 H52 Z" fill="{sleeve}" stroke="#C2185B" stroke-width="3"/>')
    p.append('<path d="M60 394 Q132 382 204 394" stroke="#ffffff" stroke-width="5" fill="none" opacity="0.8"/>')
    return "\n".join(p)


def hand_picture(mirror=False, scale=1.0, crop=None):
    """The girl's hand; mirrored it has the thumb on the left. crop keeps the top part."""
    w, h = HAND_W * scale, (crop or HAND_H) * scale
    body = hand_body()
    t = f"scale({scale})"
    if mirror:
        t = f"translate({w:.1f} 0) scale({-scale} {scale})"
    return document(int(round(w)), int(round(h)), f'<g transform="{t}">{body}</g>')


# ---------------------------------------------------------------- choice tiles


def tile(size, colour="#ffffff", edge="#F48FB1"):
    return (f'<rect x="3" y="3" width="{size - 6}" height="{size - 6}" rx="{size * 0.2:.1f}" fill="{colour}" '
            f'stroke="{edge}" stroke-width="4"/>')


def scaled_nail(k, inner, size, scale):
    """A nail picture's body centred on a size x size tile, scaled."""
    cw, ch = canvas(k)
    ox = (size - cw * scale) / 2
    oy = (size - ch * scale) / 2 + 2
    return f'<g transform="translate({ox:.1f} {oy:.1f}) scale({scale})">{inner}</g>'


def choice_shape(n, size=84):
    """The shape choice n: a false nail of that shape on a tile."""
    k = 3
    o = nail_outline(k, n)
    inner = (f'<path d="{o}" fill="#FFF5F8" stroke="#E58AA6" stroke-width="2.5" stroke-linejoin="round"/>'
             f'<path d="{nail_outline(k, 0)}" fill="#F8BBD0" opacity="0.6"/>')
    return document(size, size, tile(size) + scaled_nail(k, inner, size, 1.3))


def choice_sticker(n, size=84):
    c = size / 2
    return document(size, size, tile(size, "#FFF8E1", "#FFB74D") + sticker_shapes(n, c, c + 2, size * 0.3))


def choice_style(n, size=84):
    """The style choice n: a pink nail showing the art, on a tile."""
    k = 3
    w, h = NAILS[k]
    cw, ch = canvas(k)
    fill, edge = COLOURS[2]
    clip = f'<clipPath id="bed"><path d="{nail_outline(k, 1)}"/></clipPath>'
    art = style_pattern(n, PAD, ch - PAD - h - 16, w, h + 16)
    inner = (f'<defs>{clip}</defs><path d="{nail_outline(k, 1)}" fill="{fill}" stroke="{edge}" stroke-width="2.5"/>'
             f'<g clip-path="url(#bed)">{art}</g>')
    return document(size, size, tile(size, "#F3E5F5", "#BA68C8") + scaled_nail(k, inner, size, 1.0))


def bottle(colour, size_w=72, size_h=92):
    """A bottle of nail polish in the colour."""
    fill, edge = COLOURS[colour]
    cx = size_w / 2
    return document(size_w, size_h,
                    f'<rect x="{cx - 10}" y="4" width="20" height="30" rx="5" fill="#37474F"/>'
                    f'<rect x="{cx - 14}" y="30" width="28" height="10" rx="3" fill="#546E7A"/>'
                    f'<rect x="{cx - 26}" y="38" width="52" height="50" rx="14" fill="{fill}" stroke="{edge}" stroke-width="3"/>'
                    f'<rect x="{cx - 18}" y="46" width="8" height="32" rx="4" fill="#ffffff" opacity="0.6"/>')


# ---------------------------------------------------------------- the girl

HAIR, HAIR_DARK, TOP, TOP_DARK = GIRL.hair, GIRL.hair_dark, "#26C6DA", "#00838F"


def girl_body():
    """Her long hair behind her shoulders, the neck and a turquoise top (300 x 450)."""
    return document(300, 450, "\n".join([
        f'<path d="M40 120 Q30 10 150 6 Q270 10 260 120 L268 240 H32 Z" fill="{HAIR}" stroke="{HAIR_DARK}" stroke-width="3"/>',
        f'<rect x="126" y="40" width="48" height="80" rx="18" fill="{SKIN}" stroke="{SKIN_DARK}" stroke-width="3"/>',
        f'<path d="M20 450 V200 Q20 120 110 112 Q150 140 190 112 Q280 120 280 200 V450 Z" fill="{TOP}" stroke="{TOP_DARK}" stroke-width="4"/>',
        '<path d="M110 112 Q150 150 190 112 Q150 170 110 112 Z" fill="#ffffff" stroke="#B2EBF2" stroke-width="3"/>',
        '<circle cx="150" cy="200" r="9" fill="#FFEB3B"/><circle cx="110" cy="240" r="7" fill="#ffffff" opacity="0.7"/>'
        '<circle cx="196" cy="262" r="7" fill="#ffffff" opacity="0.7"/>',
    ]))


def girl_head():
    """Her face with big eyes, a fringe and a pink bow; mouth and blush are pictures of their own
    (220 x 240)."""
    fringe = (f'<path d="M28 128 Q30 46 110 40 Q190 46 192 128 Q170 92 140 86 Q120 104 80 96 Q52 100 28 128 Z" '
              f'fill="{HAIR}" stroke="{HAIR_DARK}" stroke-width="3"/>')
    bow = ['<path d="M150 30 L186 8 Q196 30 186 52 Z M150 30 L114 8 Q104 30 114 52 Z" fill="#F06292" stroke="#C2185B" stroke-width="3" stroke-linejoin="round"/>',
           '<circle cx="150" cy="30" r="9" fill="#EC407A" stroke="#C2185B" stroke-width="3"/>']
    return document(220, 240, "\n".join(castkit.head(
        GIRL, (110, 146), (82, 86), rim=3, cap=(-22, 98, 104), ears=Ears(176, -6, 12, 18), fringe=[fringe], front=bow,
        eyes=Eyes(64, -2, Eye(13, 17, 5, 5, -6)), brows=Brow((-18, -26), (-2, -36), (14, -28), 4), nose=(24, 6))))


def girl_mouth(happy):
    """A smile, or a wide open happy smile (60 x 36)."""
    if happy:
        body = ('<path d="M8 8 Q30 12 52 8 Q50 34 30 34 Q10 34 8 8 Z" fill="#C62828" stroke="#8E0000" stroke-width="3" stroke-linejoin="round"/>'
                '<path d="M18 26 Q30 20 42 26 Q36 32 30 32 Q24 32 18 26 Z" fill="#FF8A80"/>'
                '<path d="M12 9 Q30 13 48 9 V13 Q30 17 12 13 Z" fill="#ffffff"/>')
    else:
        body = '<path d="M12 12 Q30 30 48 12" stroke="#C62828" stroke-width="5" fill="none" stroke-linecap="round"/>'
    return document(60, 36, body)


def girl_blush():
    return document(130, 30, "".join(castkit.blush(65, 15, Cheeks(94, 0, 16, 9, 0.75))))


def little_hearts():
    """Three hearts that float up when she is happy (140 x 90)."""
    return document(140, 90, "".join(
        f'<path d="{heart_path(x, y, r)}" fill="{c}" stroke="#ffffff" stroke-width="3"/>'
        for x, y, r, c in ((24, 60, 16, "#FF4081"), (70, 34, 20, "#F50057"), (116, 60, 14, "#FF80AB"))))


# ---------------------------------------------------------------- buttons and panels


def round_button(inner, colour, edge, size=88):
    c = size / 2
    return document(size, size, f'<circle cx="{c}" cy="{c}" r="{c - 4}" fill="{colour}" stroke="#ffffff" stroke-width="6"/>'
                                f'<circle cx="{c}" cy="{c}" r="{c - 8}" fill="none" stroke="{edge}" stroke-width="2"/>' + inner)


def category_button(i):
    """The four category buttons: shapes, polish, stickers, nail art."""
    if i == 0:
        k = 3
        inner = "".join(scaled_nail(k, f'<path d="{nail_outline(k, s)}" fill="#FFF5F8" stroke="#C2185B" stroke-width="3"/>', 88, 0.9)
                        .replace("translate(", f"translate({dx} 0) translate(", 1) for s, dx in ((4, -22), (2, 0), (5, 22)))
        return round_button(inner, "#F8BBD0", "#EC407A")
    if i == 1:
        fill, edge = COLOURS[1]
        inner = (f'<rect x="36" y="12" width="16" height="24" rx="4" fill="#37474F"/><rect x="32" y="34" width="24" height="8" rx="3" fill="#546E7A"/>'
                 f'<rect x="24" y="40" width="40" height="36" rx="11" fill="{fill}" stroke="{edge}" stroke-width="3"/>'
                 f'<rect x="30" y="46" width="6" height="22" rx="3" fill="#ffffff" opacity="0.6"/>')
        return round_button(inner, "#FFCDD2", "#E53935")
    if i == 2:
        return round_button(sticker_shapes(1, 44, 46, 30), "#FFF59D", "#F9A825")
    k = 3
    clip = f'<clipPath id="b"><path d="{nail_outline(k, 1)}"/></clipPath>'
    inner = (f'<defs>{clip}</defs><path d="{nail_outline(k, 1)}" fill="#AB47BC" stroke="#4A148C" stroke-width="2.5"/>'
             f'<g clip-path="url(#b)">{style_pattern(1, PAD, 10, NAILS[k][0], 70)}</g>')
    return round_button(scaled_nail(k, inner, 88, 1.2), "#E1BEE7", "#8E24AA")


def done_button(size=96):
    c = size / 2
    return document(size, size, f'<circle cx="{c}" cy="{c}" r="{c - 4}" fill="#66BB6A" stroke="#ffffff" stroke-width="6"/>'
                                f'<path d="M{c - 22} {c + 2} L{c - 6} {c + 18} L{c + 24} {c - 16}" stroke="#ffffff" stroke-width="12" '
                                'fill="none" stroke-linecap="round" stroke-linejoin="round"/>')


def card(w, h, colour="#ffffff", edge="#F48FB1"):
    return document(w, h, f'<rect x="4" y="4" width="{w - 8}" height="{h - 8}" rx="26" fill="{colour}" stroke="{edge}" stroke-width="6"/>'
                          f'<rect x="14" y="14" width="{w - 28}" height="{h - 28}" rx="18" fill="none" stroke="{edge}" '
                          'stroke-width="2" stroke-dasharray="8 8" opacity="0.6"/>')


def brush():
    """The polish brush: a black cap as its handle, the stem, and the bristles at the bottom
    (56 x 150)."""
    return document(56, 150, '<rect x="12" y="4" width="32" height="70" rx="9" fill="#37474F" stroke="#263238" stroke-width="3"/>'
                             '<rect x="18" y="12" width="6" height="52" rx="3" fill="#ffffff" opacity="0.35"/>'
                             '<rect x="24" y="72" width="8" height="44" fill="#B0BEC5"/>'
                             '<path d="M18 114 H38 Q40 136 28 146 Q16 136 18 114 Z" fill="#F8BBD0" stroke="#AD1457" stroke-width="3"/>')


def sparkle(size=32, colour="#ffffff"):
    c = size / 2
    return document(size, size, f'<polygon points="{star_points(c, c, c - 1, c * 0.28, 4)}" fill="{colour}"/>')
