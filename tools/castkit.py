"""The children of the game as every screen draws them: one palette, and the parts of a child
(head, eyes, cheeks, hair, limbs, swimsuit, shoes) drawn to the measures each picture gives.

Every screen draws its own children at its own size and in its own pose, so a part takes its
place and its measures; what a part looks like (a pupil with its shine, a brow drawn from the
outer end, a rimmed limb, the layers of a head) is written here once.

    import castkit
    c = castkit.colours("girl1")                 # c.skin, c.skin_dark, c.hair, c.hair_dark
    castkit.head(c, (85, 96), (52, 54), cap=(-16, 60, 60), eyes=castkit.Eyes(38, 2, castkit.EYE))
    castkit.limb(castkit.line((64, 130), (60, 240)), c.skin, c.skin_dark, 22)
    castkit.plaster(74)                          # the sticking plaster, 74 pixels wide

Parts return SVG elements (a string, or a list of strings for the composed ones); the picture
wraps them with svgkit.document at its own size.
"""

from collections import namedtuple

from svgkit import document

Colours = namedtuple("Colours", "skin skin_dark hair hair_dark")

# The same child has the same skin and hair wherever a screen shows them; what they wear is the
# screen's. The main menu and the first-aid corner share their three children; the other
# screens have children of their own.
PALETTE = {
    "girl1": Colours("#F6C9A4", "#D9A07A", "#7B4A2A", "#5A3218"),  # brown pigtails
    "girl2": Colours("#FFDDC1", "#E8B894", "#F4C542", "#D9A21E"),  # blond ponytail
    "boy": Colours("#E8B48A", "#C48A5E", "#2E2A28", "#161412"),  # short black hair
    "model1": Colours("#FFD7B5", "#E8A87C", "#8D5524", "#5D3A1A"),  # dress-up: brown pigtails
    "model2": Colours("#B97A50", "#8A5533", "#2B1B17", "#120A08"),  # dress-up: black puffs
    "manicure": Colours("#FFD3B6", "#E0A98A", "#8D5524", "#5D3A1A"),  # nail salon: long brown hair
    # the pool: drawn with the dark outline every sun-bathing picture has
    "sunbather1": Colours("#FFD7B5", "#5D4037", "#FFCA28", "#F57F17"),  # long golden hair
    "sunbather2": Colours("#A86B45", "#5D4037", "#3E2723", "#1B0F0B"),  # curly buns, under the cap
    "sunboy": Colours("#E0A872", "#5D4037", "#6D4C41", "#3E2723"),  # short brown hair
    "visitor1": Colours("#F5C9A0", "#5D4037", "#D84315", "#8D2C0B"),  # the exercisers: a red ponytail
    "visitor2": Colours("#F5C9A0", "#5D4037", "#212121", "#000000"),  # two black plaits
    "visitor3": Colours("#F5C9A0", "#5D4037", "#FBC02D", "#F57F17"),  # spiky yellow hair
    # the juice stand's customers, drawn without rims
    "juicegirl1": Colours("#FFCC99", None, "#FBC02D", None),  # long yellow hair
    "juicegirl2": Colours("#D7A97A", None, "#4E342E", None),  # brown bunches
    "juiceboy": Colours("#F1C27D", None, "#6D4C41", None),  # under a blue cap
    "loadinggirl": Colours("#FFCC99", "#E0A070", "#6D4C41", None),  # the loading screen's: brown bunches
}

PUPIL = "#3E2723"
BLUSH = "#FF8A80"


def colours(who):
    """The palette of child `who`; girl1's for a name that is no child's."""
    return PALETTE.get(who, PALETTE["girl1"])


def n(v):
    """A measure as SVG writes it: whole numbers without a decimal point."""
    return str(int(v)) if float(v).is_integer() else repr(float(v))


def oval(cx, cy, rx, ry, fill, rim=None, width=None, extra=""):
    """A circle or an ellipse, filled and optionally rimmed."""
    stroke = f' stroke="{rim}" stroke-width="{n(width)}"' if rim else ""
    if rx == ry:
        return f'<circle cx="{n(cx)}" cy="{n(cy)}" r="{n(rx)}" fill="{fill}"{stroke}{extra}/>'
    return f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="{n(rx)}" ry="{n(ry)}" fill="{fill}"{stroke}{extra}/>'


# ---------------------------------------------------------------- limbs, hands and shoes


def line(*points):
    """A path through the points, as a limb follows it."""
    return "M" + " L".join(f"{n(x)} {n(y)}" for x, y in points)


def limb(d, colour, rim, width, rim_width=4, cap="round", rim_d=None):
    """An arm or leg along path d, `width` wide with a rim of rim_width / 2 on each side: the rim
    is a wider stroke under the colour (a rim of None: none). rim_d, where the rim runs another
    way than the limb (it stops short of a joint so that no line shows there, or reaches below
    a sole)."""
    ends = f' stroke-linecap="{cap}" stroke-linejoin="round"' if cap == "round" else ""
    fill = f'<path d="{d}" stroke="{colour}" stroke-width="{n(width)}" fill="none"{ends}/>'
    if not rim:
        return fill
    return f'<path d="{rim_d or d}" stroke="{rim}" stroke-width="{n(width + rim_width)}" fill="none"{ends}/>' + fill


def rod(x, y, w, h, c, width=3):
    """A limb seen straight, a bar with round ends, w wide and h long from (x, y)."""
    return (f'<rect x="{n(x)}" y="{n(y)}" width="{n(w)}" height="{n(h)}" rx="{n(w / 2)}" fill="{c.skin}" '
            f'stroke="{c.skin_dark}" stroke-width="{n(width)}"/>')


def hand(cx, cy, r, c, width=2):
    """A round hand (or a foot seen from the front) of radius r."""
    return oval(cx, cy, r, r, c.skin, c.skin_dark, width)


def shoe(x, top, bottom, toe):
    """A white shoe over a leg's end centred at x, from top to bottom; toe -1 points left, 1
    right."""
    return (f'<path d="M{n(x - 24)} {n(top)} L{n(x + 24)} {n(top)} L{n(x + 24 + toe * 14)} {n(bottom)} '
            f'L{n(x - 24 + toe * 14)} {n(bottom)} Z" fill="#FFFFFF" stroke="#90A4AE" stroke-width="3" stroke-linejoin="round"/>')


# ---------------------------------------------------------------- clothes


Swimsuit = namedtuple("Swimsuit", "top dip waist hip leg crotch")
Swimsuit.__doc__ = """A swimsuit's outline about the body's middle, as (half width, y) pairs:
top, the straps' line (dip: how far the neckline hangs below it); waist, where the sides
start to curve out; hip, the curve's pull; leg, the leg holes' outer corners; crotch, the y
between the legs."""


def swimsuit(cx, s, fill, rim):
    (tw, ty), (ww, wy), (hw, hy), (lw, ly) = s.top, s.waist, s.hip, s.leg
    d = (f"M{n(cx - tw)} {n(ty)} Q{n(cx)} {n(ty + s.dip)} {n(cx + tw)} {n(ty)} L{n(cx + ww)} {n(wy)} "
         f"Q{n(cx + hw)} {n(hy)} {n(cx + lw)} {n(ly)} Q{n(cx)} {n(s.crotch)} {n(cx - lw)} {n(ly)} "
         f"Q{n(cx - hw)} {n(hy)} {n(cx - ww)} {n(wy)} Z")
    return f'<path d="{d}" fill="{fill}" stroke="{rim}" stroke-width="3"/>'


def straps(cx, half, top, bottom, lean, colour):
    """The swimsuit's two straps from its top (y bottom) to the shoulders (y top), leaning out."""
    return (f'<path d="M{n(cx - half)} {n(bottom)} L{n(cx - half - lean)} {n(top)} M{n(cx + half)} {n(bottom)} '
            f'L{n(cx + half + lean)} {n(top)}" stroke="{colour}" stroke-width="5" stroke-linecap="round"/>')


def shoulders(cx, half, top, bottom, c):
    """The bare shoulders above a swimsuit, from the neck's root (top) to the suit (bottom)."""
    return (f'<path d="M{n(cx - half)} {n(top)} Q{n(cx)} {n(top - 12)} {n(cx + half)} {n(top)} L{n(cx + half + 4)} {n(bottom)} '
            f'Q{n(cx)} {n(bottom - 6)} {n(cx - half - 4)} {n(bottom)} Z" fill="{c.skin}" stroke="{c.skin_dark}" stroke-width="2"/>')


# ---------------------------------------------------------------- heads


Eye = namedtuple("Eye", "rx ry shine dx dy colour", defaults=(PUPIL,))  # the pupil's radii; the shine's radius and offset
Eyes = namedtuple("Eyes", "apart dy eye")  # the pupils' distance and height below the face centre
Brow = namedtuple("Brow", "outer lift inner width")  # the left brow from the eye centre, outer end first
Cheeks = namedtuple("Cheeks", "apart dy rx ry opacity colour", defaults=(BLUSH,))
Ears = namedtuple("Ears", "apart dy rx ry width", defaults=(None,))

EYE = Eye(9, 12, 3.5, 3, -5)  # the main menu's and the first-aid corner's children
BROW = Brow((-10, -18), (0, -24), (10, -18), 3)


def eye(cx, cy, e):
    """A pupil with its shine (a shine of None: a plain dot)."""
    pupil = oval(cx, cy, e.rx, e.ry, e.colour)
    return pupil + "\n" + oval(cx + e.dx, cy + e.dy, e.shine, e.shine, "#ffffff") if e.shine else pupil


def brow(cx, cy, b, colour, mirrored=False):
    """A brow over the eye at (cx, cy); the right one is the left mirrored, both drawn from the left."""
    (x0, y0), (x1, y1), (x2, y2) = b.outer, b.lift, b.inner
    if mirrored:
        (x0, y0), (x1, y1), (x2, y2) = (-x2, y2), (-x1, y1), (-x0, y0)
    return (f'<path d="M{n(cx + x0)} {n(cy + y0)} Q{n(cx + x1)} {n(cy + y1)} {n(cx + x2)} {n(cy + y2)}" '
            f'stroke="{colour}" stroke-width="{n(b.width)}" fill="none" stroke-linecap="round"/>')


def blush(cx, cy, k):
    """Rosy cheeks about (cx, cy)."""
    return [oval(cx + s * k.apart / 2, cy + k.dy, k.rx, k.ry, k.colour, extra=f' opacity="{k.opacity}"') for s in (-1, 1)]


def head(c, centre, face, rim=2, cap=None, neck="", ears=None, eyes=None, brows=None, nose=None, cheeks=None,
         back=(), fringe=(), front=(), mouth=()):
    """A child's head about the face's centre, in its layers from the back: hair behind the head
    (back), the hair's cap (dy from the centre, radii), the neck, the ears, the face (radii
    `face`, rim width `rim`, None for no rim), the fringe and what sits on it (front), the eyes
    and brows, the nose (dy, depth), the cheeks, the mouth. A part left out is not drawn."""
    cx, cy = centre
    p = list(back)
    if cap:
        dy, rx, ry = cap
        p.append(oval(cx, cy + dy, rx, ry, c.hair, c.hair_dark, 3))
    if neck:
        p.append(neck)
    if ears:
        for s in (-1, 1):
            p.append(oval(cx + s * ears.apart / 2, cy + ears.dy, ears.rx, ears.ry, c.skin, c.skin_dark, ears.width or rim))
    p.append(oval(cx, cy, face[0], face[1], c.skin, c.skin_dark if rim else None, rim))
    p += fringe
    p += front
    if eyes:
        for s in (-1, 1):
            ex, ey = cx + s * eyes.apart / 2, cy + eyes.dy
            p.append(eye(ex, ey, eyes.eye))
            if brows:
                p.append(brow(ex, ey, brows, c.hair_dark, mirrored=s > 0))
    if nose:
        dy, depth = nose
        p.append(f'<path d="M{n(cx - 4)} {n(cy + dy)} Q{n(cx)} {n(cy + dy + depth)} {n(cx + 4)} {n(cy + dy)}" '
                 f'stroke="{c.skin_dark}" stroke-width="3" fill="none" stroke-linecap="round"/>')
    if cheeks:
        p += blush(cx, cy, cheeks)
    p += mouth
    return p


def pigtail(cx, cy, side, c, rx=20, tilt=20, tie=True):
    """A pigtail hanging at (cx, cy) on the left (side -1) or right (1), tilted out, with its tie."""
    turn = f' transform="rotate({side * tilt} {n(cx)} {n(cy)})"' if tilt else ""
    p = oval(cx, cy, rx, 34, c.hair, c.hair_dark, 3, turn)
    if tie:
        p += "\n" + oval(cx - side * 12, cy - 32, 8, 8, "#FFEB3B", "#F9A825", 2)
    return p


def bow(x, y):
    """A pink bow whose knot is at (x + 2, y - 2), for the hair."""
    return [f'<path d="M{n(x)} {n(y)} l20 -16 v30 z M{n(x)} {n(y)} l-4 -24 l26 8 z" fill="#FF4081" stroke="#C2185B" stroke-width="2"/>',
            oval(x + 2, y - 2, 6, 6, "#F50057")]


# ---------------------------------------------------------------- whole figures, where a screen has several alike


def lying_body(c, top, bottoms, shorts=False):
    """A child lying back on a sun lounger, without the head, 250 x 110: the shoulders up on
    the left at (30, 48), the hips at (70, 96), the legs stretched to the right, an arm resting
    on the tummy. `top` is None for a bare chest; `shorts` makes the bottoms swim shorts."""
    def rimmed(points, colour, width):
        return limb(line(*points), colour, c.skin_dark, width, rim_width=5)

    p = [rimmed([(78, 98), (236, 98)], c.skin, 18),
         rimmed([(78, 92), (158, 72), (230, 90)], c.skin, 18),
         oval(242, 90, 8, 13, c.skin, c.skin_dark, 3),
         rimmed([(28, 36), (34, 46)], c.skin, 16),
         rimmed([(38, 52), (70, 90)], top or c.skin, 44)]
    if shorts:
        p.append(f'<rect x="46" y="74" width="76" height="34" rx="12" fill="{bottoms}" stroke="{c.skin_dark}" stroke-width="3"/>')
        p.append('<path d="M64 80 V104 M84 80 V104 M104 80 V104" stroke="#ffffff" stroke-width="4" opacity="0.7"/>')
    else:
        p.append(f'<path d="M50 80 Q74 70 100 86 L98 106 Q70 110 52 104 Z" fill="{bottoms}" stroke="{c.skin_dark}" stroke-width="3" stroke-linejoin="round"/>')
    if top:
        p.append('<path d="M24 56 Q40 48 52 70" stroke="#ffffff" stroke-width="4" fill="none" opacity="0.6"/>')
    p.append(rimmed([(42, 54), (60, 84), (96, 84)], c.skin, 13))
    p.append(hand(100, 84, 8, c, 3))
    return document(250, 110, "\n".join(p))


def round_face(c, hair_back="", hair_front=""):
    """A round face without eyes and mouth (those are sprites of their own), centred at
    (50, 52) of a 100 x 100 picture, with cheeks and ears; hair drawn behind and in front."""
    p = head(c, (50, 52), (34, 34), rim=4, ears=Ears(68, 4, 9, 9, 3), cheeks=Cheeks(40, 12, 7, 4, 0.7, "#FF8A65"),
             back=[hair_back] if hair_back else [], fringe=[hair_front] if hair_front else [])
    return document(100, 100, "\n".join(p))


def standing_body(c, hair_back, hair_front, top, bottoms, shoes):
    """A child standing, without the arms (a sprite of their own), 140 x 230: the head at the
    top, the shoulders at y 84, the feet on the bottom edge."""
    p = [hair_back] if hair_back else []
    p.append(limb(line((56, 180), (54, 216)), c.skin, c.skin_dark, 16, rim_width=5))
    p.append(limb(line((84, 180), (86, 216)), c.skin, c.skin_dark, 16, rim_width=5))
    p.append(oval(50, 220, 14, 8, shoes, c.skin_dark, 3))
    p.append(oval(90, 220, 14, 8, shoes, c.skin_dark, 3))
    p.append(f'<rect x="44" y="142" width="52" height="40" rx="10" fill="{bottoms}" stroke="{c.skin_dark}" stroke-width="3"/>')
    p.append(f'<rect x="62" y="70" width="16" height="18" fill="{c.skin}" stroke="{c.skin_dark}" stroke-width="3"/>')
    p.append(f'<rect x="42" y="82" width="56" height="68" rx="16" fill="{top}" stroke="{c.skin_dark}" stroke-width="3"/>')
    p.append('<path d="M50 104 H90" stroke="#ffffff" stroke-width="5" opacity="0.7"/>')
    smile = f'<path d="M58 58 Q70 68 82 58" stroke="{PUPIL}" stroke-width="3.5" fill="none" stroke-linecap="round"/>'
    p += head(c, (70, 44), (32, 32), rim=4, eyes=Eyes(24, 0, Eye(4.5, 4.5, None, 0, 0)),
              cheeks=Cheeks(40, 12, 6, 3.5, 0.7, "#FF8A65"), fringe=[hair_front] if hair_front else [], mouth=[smile])
    return document(140, 230, "\n".join(p))


def juice_customer(c, shirt, hair, front=(), pattern=()):
    """A customer of the juice stand from the chest up, 200 x 320, arms down, drawn without
    rims; the mouth is a picture of its own. hair lies over the face, front over the hair,
    pattern over the shirt."""
    p = [f'<path d="M30 320 Q30 190 100 180 Q170 190 170 320 Z" fill="{shirt}" stroke="#00000022" stroke-width="3"/>',
         limb("M36 230 Q14 270 26 318", c.skin, None, 26),
         limb("M164 230 Q186 270 174 318", c.skin, None, 26),
         f'<rect x="86" y="150" width="28" height="36" fill="{c.skin}"/>']
    p += head(c, (100, 98), (62, 62), rim=None, fringe=hair, front=front, eyes=Eyes(44, 2, Eye(8, 8, 3, 2, -3)),
              cheeks=Cheeks(72, 26, 10, 6, 0.6))
    p += pattern
    return document(200, 320, "\n".join(p))


# ---------------------------------------------------------------- the plaster


def scaled(width, height, design_w, design_h, body):
    """An SVG document of width x height pixels showing a body drawn at design_w x design_h."""
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
        f'viewBox="0 0 {design_w} {design_h}">\n{body}\n</svg>\n'
    )


def plaster(width, height=None):
    """A sticking plaster with its pad and air holes, `width` pixels wide (100 x 64 designed;
    a height of another shape centres it)."""
    p = ['<rect x="4" y="12" width="92" height="40" rx="20" fill="#FFCC80" stroke="#E0A050" stroke-width="4"/>',
         '<rect x="32" y="14" width="36" height="36" rx="5" fill="#FFF3E0" stroke="#E0A050" stroke-width="3"/>']
    for x in (13, 22, 78, 87):
        for y in (25, 39):
            p.append(f'<circle cx="{x}" cy="{y}" r="2.5" fill="#E0A050"/>')
    return scaled(width, height or round(width * 64 / 100), 100, 64, "\n".join(p))
