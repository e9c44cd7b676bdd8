#!/usr/bin/env python3
"""The cast's parts as a player sees them: each part drawn by rsvg-convert (as the pack is) at
the measures a picture gives lands where those measures say, in its layers, with its rim."""

import struct
import subprocess
import sys
import unittest
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))

import castkit  # noqa: E402
from castkit import Brow, Cheeks, Colours, Ears, Eye, Eyes, Swimsuit, line  # noqa: E402
from svgkit import document  # noqa: E402

# Colours far apart, so that a pixel says which part it belongs to.
C = Colours(skin="#F0C0A0", skin_dark="#802000", hair="#20A040", hair_dark="#0000C0")
CLEAR = (0, 0, 0, 0)


def rgb(hex_colour):
    return tuple(int(hex_colour[i:i + 2], 16) for i in (1, 3, 5)) + (255,)


class Picture:
    """A drawn SVG document's pixels (rsvg-convert's 8-bit RGBA), read at design points."""

    def __init__(self, svg, zoom=1):
        png = subprocess.run(["rsvg-convert", "--format", "png", "--zoom", str(zoom)], input=svg.encode(),
                             capture_output=True, check=True).stdout
        pos, idat = 8, b""
        while pos < len(png):
            size, kind = struct.unpack(">I4s", png[pos:pos + 8])
            body = png[pos + 8:pos + 8 + size]
            if kind == b"IHDR":
                self.w, self.h, depth, ctype = struct.unpack(">IIBB", body[:10])
                assert (depth, ctype) == (8, 6), "rsvg-convert writes 8-bit RGBA"
            elif kind == b"IDAT":
                idat += body
            pos += 12 + size
        raw, stride, prev, rows = zlib.decompress(idat), self.w * 4, bytearray(self.w * 4), []
        for y in range(self.h):
            f, line_ = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
            for x in range(stride):
                a = line_[x - 4] if x >= 4 else 0
                b, c = prev[x], prev[x - 4] if x >= 4 else 0
                p = a + b - c
                pred = [0, a, b, (a + b) // 2,
                        a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else b if abs(p - b) <= abs(p - c) else c][f]
                line_[x] = (line_[x] + pred) & 255
            rows.append(bytes(line_))
            prev = line_
        self.rows, self.zoom = rows, zoom

    def premultiplied(self, px, py):
        r, g, b, a = tuple(self.rows[py][px * 4:px * 4 + 4])
        return r * a // 255, g * a // 255, b * a // 255, a

    def at(self, x, y):
        """The pixel under design point (x, y)."""
        px, py = int(x * self.zoom), int(y * self.zoom)
        return tuple(self.rows[py][px * 4:px * 4 + 4])


def drawn(w, h, parts, zoom=1):
    return Picture(document(w, h, "\n".join(parts if isinstance(parts, list) else [parts])), zoom)


class Limb(unittest.TestCase):
    def test_the_rim_is_half_its_width_on_each_side_and_round_ends_reach_past_the_path(self):
        # a limb 10 wide along y 20 from x 10 to 50, its rim 4 (2 a side): colour to 5 from the
        # middle, rim from 5 to 7, nothing beyond; a round end reaches 7 past the last point
        pic = drawn(60, 40, castkit.limb(line((10, 20), (50, 20)), C.skin, C.skin_dark, 10))
        for (x, y), want in [((30, 20), C.skin), ((30, 16), C.skin), ((30, 13.5), C.skin_dark),
                             ((30, 26.5), C.skin_dark), ((30, 11), None), ((30, 29), None),
                             ((53, 20), C.skin), ((55.5, 20), C.skin_dark), ((58, 20), None)]:
            with self.subTest(point=(x, y)):
                self.assertEqual(pic.at(x, y), rgb(want) if want else CLEAR)

    def test_a_butt_limb_stops_at_its_ends_and_its_rim_may_stop_short(self):
        # the thigh: cut square at both ends, its rim ending 4 before the knee so no line shows there
        pic = drawn(40, 60, castkit.limb("M20 0 V50", C.skin, C.skin_dark, 20, cap="butt", rim_d="M20 0 V46"))
        self.assertEqual(pic.at(31, 20), rgb(C.skin_dark))  # the rim beside the thigh
        self.assertEqual(pic.at(31, 48), CLEAR)  # no rim beside the knee
        self.assertEqual(pic.at(20, 49), rgb(C.skin))
        self.assertEqual(pic.at(20, 51), CLEAR)  # nothing below the cut

    def test_a_limb_without_a_rim_is_its_colour_to_its_edge(self):
        pic = drawn(60, 40, castkit.limb(line((10, 20), (50, 20)), C.skin, None, 10))
        self.assertEqual(pic.at(30, 15.5), rgb(C.skin))
        self.assertEqual(pic.at(30, 13.5), CLEAR)

    def test_a_wider_rim_grows_outwards_only(self):
        pic = drawn(60, 40, castkit.limb(line((10, 20), (50, 20)), C.skin, C.skin_dark, 10, rim_width=8))
        self.assertEqual(pic.at(30, 15.5), rgb(C.skin))
        self.assertEqual(pic.at(30, 12), rgb(C.skin_dark))
        self.assertEqual(pic.at(30, 10.5), CLEAR)


class Head(unittest.TestCase):
    # a head about (60, 64), face 40 x 44; the hair's cap 16 above it, 48 wide
    KW = dict(cap=(-16, 48, 48), ears=Ears(84, 4, 8, 10), eyes=Eyes(36, 2, Eye(6, 8, 2, 2, -3)),
              brows=Brow((-8, -14), (0, -19), (8, -14), 3), nose=(12, 5), cheeks=Cheeks(54, 16, 7, 4, 1.0, "#FF0080"))

    def test_every_part_lands_at_its_measures(self):
        pic = drawn(120, 128, castkit.head(C, (60, 64), (40, 44), **self.KW))
        for what, (x, y), want in [
            ("face centre", (60, 64), C.skin),
            ("hair cap above the face", (60, 13), C.hair),
            ("left ear, outside the face", (13, 68), C.skin),
            ("left ear's lobe, below the face's centre", (16, 75), C.skin),
            ("right ear", (106, 68), C.skin),
            ("left pupil", (42, 70), castkit.PUPIL),
            ("right pupil", (78, 70), castkit.PUPIL),
            ("the shine, up and to the right", (80, 63), "#ffffff"),
            ("left brow's arch", (42, 49.5), C.hair_dark),
            ("nose", (60, 78.5), C.skin_dark),
            ("left cheek", (33, 80), "#FF0080"),
            ("right cheek", (87, 80), "#FF0080"),
            ("beside the head", (2, 120), None),
        ]:
            with self.subTest(what):
                self.assertEqual(pic.at(x, y), rgb(want) if want else CLEAR)

    def test_the_parts_are_layered_from_the_back(self):
        # a fringe over the face, a bow over the fringe, an eye over both
        fringe = f'<rect x="20" y="30" width="80" height="40" fill="{C.hair}"/>'
        front = '<rect x="30" y="35" width="20" height="10" fill="#FF00FF"/>'
        pic = drawn(120, 128, castkit.head(C, (60, 64), (40, 44), fringe=[fringe], front=[front], **self.KW))
        self.assertEqual(pic.at(60, 55), rgb(C.hair))  # the fringe hides the face
        self.assertEqual(pic.at(35, 40), rgb("#FF00FF"))
        self.assertEqual(pic.at(42, 68), rgb(castkit.PUPIL))  # the eye is over the fringe

    def test_a_head_is_its_own_mirror_image(self):
        # with no shine and an uneven brow, the right side must mirror the left: ears, eyes,
        # brows (drawn from the outer end), cheeks and nose about the centre. The rasteriser's
        # edges are not exactly symmetric, so a pixel may differ a little, never a part's worth.
        kw = dict(self.KW, eyes=Eyes(36, 2, Eye(6, 8, None, 0, 0)), brows=Brow((-9, -12), (-2, -20), (7, -15), 3))
        pic = drawn(120, 128, castkit.head(C, (60, 64), (40, 44), **kw))
        apart = [(x, y) for y in range(pic.h) for x in range(60)
                 if max(abs(a - b) for a, b in zip(pic.premultiplied(x, y), pic.premultiplied(119 - x, y))) > 48]
        self.assertEqual(apart, [])

    def test_parts_scale_with_their_measures(self):
        # the same head with every measure doubled, drawn at 1x, matches the head drawn at 2x
        # where both are solid (the rims are as wide at any size, so only the fills compare)
        small = castkit.head(C, (60, 64), (40, 44), rim=0.01, cap=(-16, 48, 48), eyes=Eyes(36, 2, Eye(6, 8, 2, 2, -3)))
        big = castkit.head(C, (120, 128), (80, 88), rim=0.02, cap=(-32, 96, 96), eyes=Eyes(72, 4, Eye(12, 16, 4, 4, -6)))
        zoomed, doubled = drawn(120, 128, small, zoom=2), drawn(240, 256, big)
        for x, y in [(120, 128), (120, 40), (84, 140), (156, 140), (160, 130), (30, 128), (120, 250)]:
            with self.subTest(point=(x, y)):
                self.assertEqual(zoomed.at(x / 2, y / 2), doubled.at(x, y))


class Hair(unittest.TestCase):
    def test_a_pigtail_leans_its_top_away_from_the_face_and_its_tie_sits_inward_above_it(self):
        left = drawn(80, 80, castkit.pigtail(20, 44, -1, C))
        right = drawn(80, 80, castkit.pigtail(60, 44, 1, C))
        tie = rgb("#FFEB3B")
        self.assertEqual(left.at(32, 12), tie)
        self.assertEqual(right.at(48, 12), tie)
        # the left one's lower end swings in towards the face (right), the right one's left
        self.assertEqual(left.at(30, 70), rgb(C.hair))
        self.assertEqual(left.at(8, 70), CLEAR)
        self.assertEqual(right.at(50, 70), rgb(C.hair))
        self.assertEqual(right.at(72, 70), CLEAR)


class Clothes(unittest.TestCase):
    SUIT = Swimsuit(top=(30, 36), dip=12, waist=(34, 96), hip=(40, 128), leg=(24, 146), crotch=156)

    def test_a_swimsuit_fills_its_measures(self):
        pic = drawn(160, 170, castkit.swimsuit(80, self.SUIT, "#00C0C0", "#006060"))
        for what, (x, y), want in [
            ("middle", (80, 100), "#00C0C0"),
            ("under the neckline's dip", (80, 52), "#00C0C0"),
            ("above the neckline's dip", (80, 38), None),
            ("just inside the waist", (80 + 31, 96), "#00C0C0"),
            ("beside the waist", (80 + 38, 96), None),
            ("between the legs, below the crotch", (80, 158.5), None),
            ("left top corner's rim", (50, 36), "#006060"),
        ]:
            with self.subTest(what):
                self.assertEqual(pic.at(x, y), rgb(want) if want else CLEAR)

    def test_a_shoe_points_its_toe(self):
        # a shoe over x 56-104, from y 10 to 40: at y 35 the toe side reaches beyond the leg's width
        for toe, tip, heel in ((1, (112, 35), (60, 35)), (-1, (48, 35), (100, 35))):
            with self.subTest(toe=toe):
                pic = drawn(160, 50, castkit.shoe(80, 10, 40, toe))
                self.assertEqual(pic.at(*tip), rgb("#FFFFFF"))
                self.assertEqual(pic.at(*heel), CLEAR)


class Plaster(unittest.TestCase):
    def test_it_is_drawn_to_the_width_asked_and_centred_in_another_shape(self):
        # 100 x 64 designed: the pad in the middle, nothing in the rounded corners; in a square it
        # keeps its shape, centred, so the band above it is clear (stretched, the pad would be there)
        for (width, height), size, points in [
            ((100, None), (100, 64), [((50, 32), "#FFF3E0"), ((5, 12), None), ((1, 32), None), ((3, 32), "#E0A050")]),
            ((74, 46), (74, 46), [((37, 23), "#FFF3E0")]),
            ((50, 50), (50, 50), [((25, 25), "#FFF3E0"), ((25, 13), None), ((25, 37), None), ((10, 25), "#FFCC80")]),
        ]:
            pic = Picture(castkit.plaster(width, height))
            with self.subTest(width=width, height=height):
                self.assertEqual((pic.w, pic.h), size)
            for (x, y), want in points:
                with self.subTest(width=width, height=height, point=(x, y)):
                    self.assertEqual(pic.at(x, y), rgb(want) if want else CLEAR)


class Palette(unittest.TestCase):
    def test_a_name_that_is_no_childs_falls_back_to_the_first_girl(self):
        self.assertEqual(castkit.colours("nobody"), castkit.PALETTE["girl1"])
        self.assertEqual(castkit.colours("boy"), castkit.PALETTE["boy"])


if __name__ == "__main__":
    unittest.main()
