"""The children of the game as every screen draws them: their own colours (one palette) and
the parts more than one screen shows, each drawn to the size its picture asks for.

    from castkit import colours, plaster
    c = colours("girl1")          # c.skin, c.skin_dark, c.hair, c.hair_dark
    plaster(74)                   # the sticking plaster, 74 pixels wide
"""

from collections import namedtuple

Colours = namedtuple("Colours", "skin skin_dark hair hair_dark")

# The same child has the same skin and hair on every screen; what they wear is the screen's.
PALETTE = {
    "girl1": Colours("#F6C9A4", "#D9A07A", "#7B4A2A", "#5A3218"),  # brown pigtails
    "girl2": Colours("#FFDDC1", "#E8B894", "#F4C542", "#D9A21E"),  # blond ponytail
    "boy": Colours("#E8B48A", "#C48A5E", "#2E2A28", "#161412"),  # short black hair
}


def colours(who):
    """The palette of child `who`; girl1's for a name that is no child's."""
    return PALETTE.get(who, PALETTE["girl1"])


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
