"""Pictures of the dress-up activity: the eight wardrobes' items (hair clips, rings, tops,
bottoms), their thumbnail cards and the two models' body parts. The pictures under
assets/scenes/DressUp/ and assets/scenes/DressUP/ are one-line scripts calling these."""

import zlib

import castkit
from castkit import Cheeks, Ears, Eye, Eyes
from svgkit import document, star_points

# ---------------------------------------------------------------- palettes

# Six colourways per wardrobe: (main, dark rim, pattern).
COLOURS = [
    ("#F06292", "#AD1457", "#FCE4EC"),  # pink
    ("#4FC3F7", "#0277BD", "#E1F5FE"),  # sky blue
    ("#FFD54F", "#F57F17", "#FFFDE7"),  # sunny yellow
    ("#81C784", "#2E7D32", "#E8F5E9"),  # green
    ("#BA68C8", "#6A1B9A", "#F3E5F5"),  # purple
    ("#FF8A65", "#D84315", "#FFF3E0"),  # orange
]


def _gem(kind, cx, cy, r, fill, rim):
    """A gem or charm of the given kind centred at (cx, cy)."""
    if kind == "round":
        return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}" stroke="{rim}" stroke-width="{r * 0.18:.1f}"/>'
    if kind == "heart":
        return (f'<path d="M{cx} {cy + r * 0.9} C{cx - r * 1.6} {cy - r * 0.2} {cx - r * 0.7} {cy - r * 1.3} {cx} {cy - r * 0.45} '
                f'C{cx + r * 0.7} {cy - r * 1.3} {cx + r * 1.6} {cy - r * 0.2} {cx} {cy + r * 0.9} Z" fill="{fill}" '
                f'stroke="{rim}" stroke-width="{r * 0.18:.1f}" stroke-linejoin="round"/>')
    if kind == "star":
        return (f'<polygon points="{star_points(cx, cy, r * 1.15, r * 0.5)}" fill="{fill}" stroke="{rim}" '
                f'stroke-width="{r * 0.16:.1f}" stroke-linejoin="round"/>')
    if kind == "diamond":
        return (f'<path d="M{cx - r} {cy - r * 0.3} L{cx - r * 0.5} {cy - r * 0.85} H{cx + r * 0.5} L{cx + r} {cy - r * 0.3} '
                f'L{cx} {cy + r} Z" fill="{fill}" stroke="{rim}" stroke-width="{r * 0.16:.1f}" stroke-linejoin="round"/>'
                f'<path d="M{cx - r} {cy - r * 0.3} H{cx + r} M{cx - r * 0.4} {cy - r * 0.3} L{cx} {cy + r} L{cx + r * 0.4} {cy - r * 0.3}" '
                f'stroke="{rim}" stroke-width="{r * 0.08:.1f}" fill="none"/>')
    if kind == "flower":
        petals = "".join(
            f'<circle cx="{cx + r * 0.62 * dx:.1f}" cy="{cy + r * 0.62 * dy:.1f}" r="{r * 0.5:.1f}" fill="{fill}" '
            f'stroke="{rim}" stroke-width="{r * 0.1:.1f}"/>'
            for dx, dy in ((0, -1), (0.95, -0.31), (0.59, 0.81), (-0.59, 0.81), (-0.95, -0.31)))
        return petals + f'<circle cx="{cx}" cy="{cy}" r="{r * 0.38:.1f}" fill="#FFEB3B" stroke="#F9A825" stroke-width="{r * 0.08:.1f}"/>'
    # square
    return (f'<rect x="{cx - r * 0.8}" y="{cy - r * 0.8}" width="{r * 1.6}" height="{r * 1.6}" rx="{r * 0.25}" '
            f'fill="{fill}" stroke="{rim}" stroke-width="{r * 0.16:.1f}" transform="rotate(45 {cx} {cy})"/>')


def _shine(cx, cy, r):
    return f'<ellipse cx="{cx - r * 0.35:.1f}" cy="{cy - r * 0.4:.1f}" rx="{r * 0.22:.1f}" ry="{r * 0.14:.1f}" fill="#ffffff" opacity="0.75"/>'


# ---------------------------------------------------------------- hair clips (200 x 160)

def clip(style, colour):
    main, rim, light = COLOURS[colour]
    p = []
    if style == "bow":
        p.append(f'<path d="M100 80 L20 25 Q5 80 20 135 Z M100 80 L180 25 Q195 80 180 135 Z" fill="{main}" stroke="{rim}" '
                 f'stroke-width="8" stroke-linejoin="round"/>')
        p.append(f'<circle cx="50" cy="60" r="9" fill="{light}"/><circle cx="150" cy="60" r="9" fill="{light}"/>'
                 f'<circle cx="45" cy="105" r="8" fill="{light}"/><circle cx="155" cy="105" r="8" fill="{light}"/>')
        p.append(f'<rect x="80" y="58" width="40" height="44" rx="12" fill="{main}" stroke="{rim}" stroke-width="8"/>')
    elif style == "butterfly":
        p.append(f'<path d="M100 80 C60 0 0 20 20 70 C0 120 60 150 100 85 C140 150 200 120 180 70 C200 20 140 0 100 80 Z" '
                 f'fill="{main}" stroke="{rim}" stroke-width="8" stroke-linejoin="round"/>')
        p.append(f'<circle cx="55" cy="55" r="14" fill="{light}"/><circle cx="145" cy="55" r="14" fill="{light}"/>')
        p.append(f'<rect x="90" y="40" width="20" height="90" rx="10" fill="{rim}"/>')
        p.append(f'<path d="M95 42 Q80 10 70 12 M105 42 Q120 10 130 12" stroke="{rim}" stroke-width="6" fill="none" stroke-linecap="round"/>')
    elif style == "crown":
        p.append(f'<path d="M25 140 L15 45 L60 90 L100 20 L140 90 L185 45 L175 140 Z" fill="#FFD54F" stroke="#F57F17" '
                 f'stroke-width="8" stroke-linejoin="round"/>')
        p.append(_gem("round", 100, 108, 18, main, rim) + _gem("round", 55, 118, 11, main, rim) + _gem("round", 145, 118, 11, main, rim))
    elif style == "cherries":
        p.append('<path d="M60 120 Q70 50 110 20 Q120 60 140 115" stroke="#558B2F" stroke-width="8" fill="none" stroke-linecap="round"/>')
        p.append('<path d="M110 20 Q140 10 160 35 Q130 45 110 20 Z" fill="#7CB342" stroke="#33691E" stroke-width="5"/>')
        for cx in (60, 140):
            p.append(f'<circle cx="{cx}" cy="120" r="32" fill="{main}" stroke="{rim}" stroke-width="7"/>' + _shine(cx, 120, 32))
    elif style == "rainbow":
        for i, c in enumerate(("#E53935", "#FB8C00", "#FDD835", "#43A047", "#1E88E5", "#8E24AA")):
            r = 88 - i * 11
            p.append(f'<path d="M{100 - r} 130 A{r} {r} 0 0 1 {100 + r} 130" stroke="{c}" stroke-width="12" fill="none"/>')
        p.append(f'<ellipse cx="22" cy="132" rx="22" ry="16" fill="#ffffff" stroke="{rim}" stroke-width="4"/>'
                 f'<ellipse cx="178" cy="132" rx="22" ry="16" fill="#ffffff" stroke="{rim}" stroke-width="4"/>')
    else:  # a single big charm: heart, star or flower
        p.append(_gem(style, 100, 82, 58, main, rim))
        p.append(_shine(100, 82, 58))
    return "\n".join(p)


# ---------------------------------------------------------------- rings (100 x 100)

def ring(gem, colour, band="#FFC107", band_rim="#E65100"):
    main, rim, _ = COLOURS[colour]
    return "\n".join([
        f'<circle cx="50" cy="60" r="30" fill="none" stroke="{band_rim}" stroke-width="16"/>',
        f'<circle cx="50" cy="60" r="30" fill="none" stroke="{band}" stroke-width="9"/>',
        _gem(gem, 50, 30, 24, main, rim),
        _shine(50, 30, 24),
    ])


# ---------------------------------------------------------------- tops (400 x 400)

def _pattern(kind, light, rim, w, h):
    """Pattern marks over a w x h garment (clipped by the caller)."""
    out = []
    if kind == "stripes":
        out += [f'<rect x="0" y="{y}" width="{w}" height="26" fill="{light}"/>' for y in range(60, h, 64)]
    elif kind == "dots":
        out += [f'<circle cx="{x + (y // 60 % 2) * 35}" cy="{y}" r="14" fill="{light}"/>'
                for y in range(70, h, 60) for x in range(20, w + 40, 70)]
    elif kind == "stars":
        out += [f'<polygon points="{star_points(x + (y // 90 % 2) * 50, y, 26, 11)}" fill="{light}"/>'
                for y in range(90, h, 90) for x in range(40, w + 60, 100)]
    elif kind == "hearts":
        out += [_gem("heart", x + (y // 85 % 2) * 45, y, 18, light, light) for y in range(90, h, 85) for x in range(40, w + 60, 90)]
    elif kind == "flowers":
        out += [_gem("flower", x + (y // 95 % 2) * 50, y, 24, light, rim) for y in range(95, h, 95) for x in range(45, w + 60, 100)]
    elif kind == "zigzag":
        for y in range(80, h, 80):
            pts = " ".join(f"{x},{y + (18 if (x // 40) % 2 else -18)}" for x in range(0, w + 41, 40))
            out.append(f'<polyline points="{pts}" stroke="{light}" stroke-width="14" fill="none" stroke-linejoin="round"/>')
    return out


def _garment(shape_d, main, rim, light, pattern, w, h, extra=""):
    cid = "g%08x" % zlib.crc32(shape_d.encode())
    return "\n".join([
        f'<defs><clipPath id="{cid}"><path d="{shape_d}"/></clipPath></defs>',
        f'<path d="{shape_d}" fill="{main}"/>',
        f'<g clip-path="url(#{cid})">' + "".join(_pattern(pattern, light, rim, w, h)) + "</g>",
        f'<path d="{shape_d}" fill="none" stroke="{rim}" stroke-width="12" stroke-linejoin="round"/>',
        extra,
    ])


TOP_SHAPES = {
    # short sleeves and a round neck
    "tshirt": "M140 22 Q200 80 260 22 L330 40 L396 120 L340 168 L320 146 L322 392 L78 392 L80 146 L60 168 L4 120 L70 40 Z",
    # thin straps, a wide body
    "tank": "M110 20 H150 Q200 110 250 20 H290 L300 120 Q340 240 330 392 H70 Q60 240 100 120 Z",
    # puffed sleeves and a flared hem
    "blouse": "M145 22 Q200 70 255 22 L320 30 Q398 60 380 150 L322 140 Q330 270 372 392 H28 Q70 270 78 140 L20 150 Q2 60 80 30 Z",
}


def top(shape, pattern, colour, bow=False):
    main, rim, light = COLOURS[colour]
    extra = ""
    if bow:
        extra = (f'<path d="M200 70 L160 45 L160 95 Z M200 70 L240 45 L240 95 Z" fill="{light}" stroke="{rim}" stroke-width="6" '
                 f'stroke-linejoin="round"/><circle cx="200" cy="70" r="11" fill="{rim}"/>')
    if shape == "blouse":
        extra += f'<path d="M145 22 Q200 70 255 22 Q230 80 200 82 Q170 80 145 22 Z" fill="#ffffff" stroke="{rim}" stroke-width="6"/>'
    return _garment(TOP_SHAPES[shape], main, rim, light, pattern, 400, 400, extra)


# ---------------------------------------------------------------- bottoms (420 x 420)

BOTTOM_SHAPES = {
    "skirt": "M100 12 H320 L404 300 Q210 340 16 300 Z",
    "tutu": "M110 12 H310 L330 60 Q420 110 400 190 Q380 230 340 210 Q320 250 280 226 Q250 260 210 232 Q170 260 140 226 "
            "Q100 250 80 210 Q40 230 20 190 Q0 110 90 60 Z",
    "pleated": "M95 12 H325 L380 280 L330 300 L300 282 L260 302 L210 284 L160 302 L120 282 L90 300 L40 280 Z",
    "shorts": "M85 12 H335 L375 230 H235 L210 120 L185 230 H45 Z",
    "trousers": "M95 12 H325 L345 412 H232 L210 140 L188 412 H75 Z",
    "long": "M100 12 H320 L390 405 Q210 420 30 405 Z",
}


def bottom(shape, pattern, colour):
    main, rim, light = COLOURS[colour]
    belt = f'<rect x="86" y="6" width="248" height="34" rx="10" fill="{rim}"/>'
    return _garment(BOTTOM_SHAPES[shape], main, rim, light, pattern, 420, 420, belt)


# ---------------------------------------------------------------- the wardrobes

# wardrobe number (1..8) -> (kind, size, six items as argument tuples of that kind's function)
WARDROBES = {
    1: ("clip", (200, 160), [("bow", 0), ("star", 2), ("heart", 4), ("flower", 1), ("butterfly", 5), ("crown", 1)]),
    2: ("ring", (100, 100), [("round", 0), ("heart", 4), ("star", 2), ("diamond", 1), ("flower", 5), ("square", 3)]),
    3: ("top", (400, 400), [("tshirt", "dots", 0), ("tshirt", "stripes", 1), ("tank", "stars", 2),
                            ("tank", "hearts", 4), ("blouse", "flowers", 3), ("blouse", "none", 5, True)]),
    4: ("bottom", (420, 420), [("skirt", "dots", 1), ("tutu", "none", 0), ("pleated", "stripes", 4),
                               ("skirt", "flowers", 3), ("tutu", "stars", 2), ("pleated", "none", 5)]),
    5: ("clip", (200, 160), [("cherries", 0), ("rainbow", 1), ("bow", 4), ("flower", 0), ("star", 1), ("butterfly", 3)]),
    6: ("ring", (100, 100), [("heart", 0), ("round", 1), ("flower", 4), ("star", 5), ("diamond", 3), ("square", 2)]),
    7: ("top", (400, 400), [("blouse", "dots", 4), ("tank", "zigzag", 1), ("tshirt", "hearts", 0),
                            ("blouse", "stars", 2), ("tshirt", "none", 3, True), ("tank", "flowers", 5)]),
    8: ("bottom", (420, 420), [("shorts", "stripes", 1), ("trousers", "none", 4), ("long", "flowers", 0),
                               ("shorts", "dots", 3), ("trousers", "zigzag", 5), ("long", "stars", 2)]),
}

SILVER = ("#CFD8DC", "#546E7A")


def _item_body(wardrobe, m):
    kind, size, items = WARDROBES[wardrobe]
    args = items[m - 1]
    if kind == "clip":
        return size, clip(*args)
    if kind == "ring":
        band = SILVER if wardrobe == 6 else ("#FFC107", "#E65100")
        return size, ring(args[0], args[1], *band)
    if kind == "top":
        return size, top(*args)
    return size, bottom(*args)


def item(wardrobe, m):
    """Item m (1..6) of a wardrobe (1..8), as it is put on the model."""
    (w, h), body = _item_body(wardrobe, m)
    return document(w, h, body)


CARD_W, CARD_H = 96, 140


def card(body_w, body_h, body, rim="#EC407A", fill="#ffffff"):
    """A thumbnail card: the body scaled into a rounded white card."""
    box = 80
    s = min(box / body_w, box / body_h)
    tx = (CARD_W - body_w * s) / 2
    ty = (CARD_H - body_h * s) / 2
    return document(CARD_W, CARD_H, "\n".join([
        f'<rect x="4" y="6" width="{CARD_W - 8}" height="{CARD_H - 8}" rx="16" fill="#000000" opacity="0.18"/>',
        f'<rect x="3" y="3" width="{CARD_W - 8}" height="{CARD_H - 8}" rx="16" fill="{fill}" stroke="{rim}" stroke-width="5"/>',
        f'<g transform="translate({tx:.2f} {ty:.2f}) scale({s:.4f})">{body}</g>',
    ]))


def thumbnail(wardrobe, m):
    """The grid's card for item m of a wardrobe."""
    (w, h), body = _item_body(wardrobe, m)
    rim = "#EC407A" if wardrobe <= 4 else "#00897B"
    return card(w, h, body, rim)


def wardrobe_button(wardrobe):
    """A round button showing what the wardrobe holds: pink for the first model, teal for the second."""
    (w, h), body = _item_body(wardrobe, 1)
    fill, rim = ("#F8BBD0", "#C2185B") if wardrobe <= 4 else ("#B2DFDB", "#00796B")
    s = min(62 / w, 62 / h)
    return document(88, 88, "\n".join([
        f'<circle cx="44" cy="47" r="40" fill="{rim}"/>',
        f'<circle cx="44" cy="43" r="39" fill="{fill}" stroke="#ffffff" stroke-width="4"/>',
        f'<g transform="translate({44 - w * s / 2:.2f} {43 - h * s / 2:.2f}) scale({s:.4f})">{body}</g>',
    ]))


# ---------------------------------------------------------------- the models

# Model m is child "model<m>" of the cast, in her own swimsuit (main, rim).
SWIMSUITS = {1: ("#4FC3F7", "#0277BD"), 2: ("#FF8A65", "#D84315")}


def _model(model):
    return castkit.colours(f"model{model}"), SWIMSUITS[model]


def legs(model):
    """90 x 140: the swimsuit's bottom at the hip (top), two legs and sandals."""
    c, (suit, suit_rim) = _model(model)
    return document(90, 140, "\n".join([
        castkit.rod(20, 14, 22, 112, c),
        castkit.rod(48, 14, 22, 112, c),
        f'<path d="M12 2 H78 L74 30 Q45 44 16 30 Z" fill="{suit}" stroke="{suit_rim}" stroke-width="3" stroke-linejoin="round"/>',
        '<ellipse cx="28" cy="130" rx="16" ry="8" fill="#F06292" stroke="#AD1457" stroke-width="3"/>',
        '<ellipse cx="62" cy="130" rx="16" ry="8" fill="#F06292" stroke="#AD1457" stroke-width="3"/>',
    ]))


def torso(model):
    """84 x 110: neck and shoulders above the swimsuit's top."""
    c, (suit, suit_rim) = _model(model)
    return document(84, 110, "\n".join([
        f'<path d="M10 30 Q10 6 42 6 Q74 6 74 30 L70 108 H14 Z" fill="{c.skin}" stroke="{c.skin_dark}" stroke-width="3"/>',
        f'<path d="M14 40 Q42 56 70 40 L70 108 H14 Z" fill="{suit}" stroke="{suit_rim}" stroke-width="3"/>',
        f'<path d="M24 42 L28 14 M60 42 L56 14" stroke="{suit}" stroke-width="6" stroke-linecap="round"/>',
        '<circle cx="42" cy="74" r="7" fill="#FFF59D"/>',
    ]))


def arm(model):
    """30 x 110: an arm hanging from the shoulder (top) with its hand (bottom)."""
    c, _ = _model(model)
    return document(30, 110, "\n".join([castkit.rod(6, 2, 18, 92, c), castkit.hand(15, 96, 12, c, 3)]))


def head(model):
    """150 x 160: the face, ears and the hair behind the head; the neck at the bottom."""
    c, _ = _model(model)
    if model == 1:  # two pigtails
        back, cap = [castkit.pigtail(16, 96, -1, c, rx=17, tilt=0, tie=False), castkit.pigtail(134, 96, 1, c, rx=17, tilt=0, tie=False)], 66
    else:  # two round puffs
        back, cap = [castkit.oval(22, 30, 28, 28, c.hair, c.hair_dark, 3), castkit.oval(128, 30, 28, 28, c.hair, c.hair_dark, 3)], 64
    neck = f'<rect x="63" y="128" width="24" height="30" rx="8" fill="{c.skin}" stroke="{c.skin_dark}" stroke-width="3"/>'
    smile = '<path d="M60 112 Q75 126 90 112" stroke="#C62828" stroke-width="4" fill="none" stroke-linecap="round"/>'
    p = castkit.head(c, (75, 90), (54, 50), rim=3, cap=(-10, cap, cap), neck=neck, ears=Ears(110, 2, 11, 11), back=back,
                     eyes=Eyes(40, 0, Eye(8, 10, 3, 3, -4)), cheeks=Cheeks(66, 18, 9, 5, 0.7), mouth=[smile])
    return document(150, 160, "\n".join(p))


def hair(model):
    """150 x 160, laid over the head: the fringe on top of the face."""
    c, _ = _model(model)
    if model == 1:
        d = "M18 92 Q14 20 75 16 Q136 20 132 92 Q120 60 100 56 Q90 72 75 58 Q60 72 50 56 Q30 60 18 92 Z"
    else:
        d = "M20 86 Q16 22 75 18 Q134 22 130 86 Q118 52 96 50 Q75 64 54 50 Q32 52 20 86 Z"
    return document(150, 160, f'<path d="{d}" fill="{c.hair}" stroke="{c.hair_dark}" stroke-width="3" stroke-linejoin="round"/>')


def face_button(model):
    """90 x 90: the model's face in a round frame, for the model buttons."""
    rim = "#C2185B" if model == 1 else "#00796B"
    fill = "#F8BBD0" if model == 1 else "#B2DFDB"
    body_head = head(model).split("\n", 1)[1].rsplit("</svg>", 1)[0]
    body_hair = hair(model).split("\n", 1)[1].rsplit("</svg>", 1)[0]
    return document(90, 90, "\n".join([
        f'<circle cx="45" cy="48" r="42" fill="{rim}"/>',
        f'<circle cx="45" cy="44" r="41" fill="{fill}" stroke="#ffffff" stroke-width="4"/>',
        f'<g transform="translate(8 6) scale(0.5)">{body_head}{body_hair}</g>',
    ]))
