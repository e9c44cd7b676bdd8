#!/usr/bin/env python3
"""The asset build tool on a small source folder: reproducible, incremental, loud on errors."""

import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

TOOL = Path(__file__).resolve().parents[2] / "tools" / "build_assets.py"

SOURCES = {
    "misc/box.svg": '<svg xmlns="http://www.w3.org/2000/svg" width="12" height="8"><rect width="12" height="8" fill="#f00"/></svg>',
    "misc/made.svg.py": "from svgkit import document\nprint(document(5, 7, '<circle cx=\"2\" cy=\"3\" r=\"2\"/>'))\n",
    "scenes/a.csb": '{"format": "lagovine-nodes", "version": 1, "root": {"type": "node"}}',
    "particles/p.plist": '<?xml version="1.0"?><plist version="1.0"><dict><key>textureFileName</key><string>box.png</string></dict></plist>',
    "sounds.txt": "sounds/beep.mp3\n    tone synth 0.2 sine 880\nsounds/two.mp3  # a comment\n    tone synth 0.2 sine 440\n    +tone synth 0.1 sine 660\n",
}


class BuildAssets(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.src = Path(self.tmp.name) / "assets"
        self.out = Path(self.tmp.name) / "out"
        for rel, text in SOURCES.items():
            (self.src / rel).parent.mkdir(parents=True, exist_ok=True)
            (self.src / rel).write_text(text)

    def tearDown(self):
        self.tmp.cleanup()

    def build(self, out=None, src=None, cwd=None):
        r = subprocess.run([sys.executable, str(TOOL), "--src", str(src or self.src), "--out", str(out or self.out)],
                           capture_output=True, text=True, cwd=cwd)
        return r.returncode, r.stdout + r.stderr

    def files(self, out):
        return {p.relative_to(out).as_posix(): p.read_bytes() for p in out.rglob("*") if p.is_file() and not p.name.startswith(".")}

    def test_every_source_lands_at_its_path_and_builds_are_identical(self):
        rc, log = self.build()
        self.assertEqual(rc, 0, log)
        first = self.files(self.out)
        self.assertEqual(sorted(first), ["misc/box.png", "misc/box@2x.png", "misc/box@3x.png", "misc/made.png",
                                         "misc/made@2x.png", "misc/made@3x.png", "particles/p.plist", "scenes/a.csb",
                                         "sounds/beep.mp3", "sounds/two.mp3"])
        # Every picture at 1, 2 and 3 pixels a point: its design size times the density.
        for name, (w, h) in {"misc/box": (12, 8), "misc/made": (5, 7)}.items():
            for k, suffix in ((1, ""), (2, "@2x"), (3, "@3x")):
                png = first[f"{name}{suffix}.png"]
                self.assertTrue(png.startswith(b"\x89PNG"))
                self.assertEqual(png[16:24], (w * k).to_bytes(4, "big") + (h * k).to_bytes(4, "big"), f"{name}{suffix}")
        self.assertEqual(first["sounds/beep.mp3"][0], 0xFF)
        rc, log = self.build(Path(self.tmp.name) / "again")
        self.assertEqual(rc, 0, log)
        self.assertEqual(self.files(Path(self.tmp.name) / "again"), first)

    def test_folders_given_relative_to_where_it_runs_build_the_same_pack(self):
        # A recipe runs in its own folder: the paths must not be taken relative to that.
        rc, log = self.build()
        self.assertEqual(rc, 0, log)
        rc, log = self.build(out=Path("relative"), src=Path("assets"), cwd=self.tmp.name)
        self.assertEqual(rc, 0, log)
        self.assertEqual(self.files(Path(self.tmp.name) / "relative"), self.files(self.out))

    def test_big_pictures_are_written_in_bands_and_small_ones_plain(self):
        # 800 x 700: at 1x already past the pixels that get bands.
        (self.src / "misc/wall.svg").write_text(
            '<svg xmlns="http://www.w3.org/2000/svg" width="800" height="700">'
            '<rect width="800" height="700" fill="#3a6"/><circle cx="400" cy="350" r="300" fill="#fc0"/></svg>')
        rc, log = self.build()
        self.assertEqual(rc, 0, log)
        for name, banded in (("misc/wall", True), ("misc/box", False)):
            for k, suffix in ((1, ""), (2, "@2x"), (3, "@3x")):
                png = (self.out / f"{name}{suffix}.png").read_bytes()
                kinds, at = [], 8
                while at < len(png):
                    n = int.from_bytes(png[at:at + 4], "big")
                    kinds.append(png[at + 4:at + 8])
                    if png[at + 4:at + 8] == b"lgBD":
                        rows = int.from_bytes(png[at + 8:at + 12], "big")
                        width, height = 800 * k, 700 * k
                        self.assertEqual(rows, max(16, -(-(1 << 18) // width)), f"{name}{suffix}")
                        self.assertEqual(n, 4 * -(-height // rows), f"{name}{suffix}: an offset a band after the first")
                    at += 12 + n
                self.assertEqual(kinds[0], b"IHDR")
                self.assertEqual(kinds[-1], b"IEND")
                self.assertEqual(b"lgBD" in kinds, banded, f"{name}{suffix}")
                if banded:
                    self.assertLess(kinds.index(b"lgBD"), kinds.index(b"IDAT"))

    def test_second_run_builds_only_what_changed_and_drops_what_is_gone(self):
        self.assertEqual(self.build()[0], 0)
        rc, log = self.build()
        self.assertIn(" 0 built", log)
        time.sleep(0.01)
        (self.src / "sounds.txt").write_text(SOURCES["sounds.txt"].replace("880", "990"))
        (self.src / "misc/box.svg").unlink()
        rc, log = self.build()
        self.assertEqual(rc, 0, log)
        self.assertIn(" 1 built", log)
        for suffix in ("", "@2x", "@3x"):
            self.assertFalse((self.out / f"misc/box{suffix}.png").exists())
        (self.out / "sounds/two.mp3").unlink()  # an output removed by hand is rebuilt
        self.assertIn(" 1 built", self.build()[1])

    def test_broken_sources_are_named_and_fail_the_build(self):
        cases = [
            ("scenes/a.csb", "{ not json", "scenes/a.csb"),
            ("scenes/a.csb", '{"format": "other", "version": 1, "root": {}}', "not a node file"),
            ("particles/p.plist", "<plist><dict>", "not a plist"),
            ("misc/box.svg", "<svg width='3'", "rsvg-convert"),
            ("sounds.txt", "sounds/x.mp3\n    bang 1 2\n", "unknown part"),
            ("sounds.txt", "sounds/x.mp3\n    +tone synth 0.1 sine 1\n", "nothing to mix"),
            ("sounds.txt", "sounds/x.mp3\n    notes pluck 120 C5 H9\n", "bad note"),
            ("misc/notes.txt", "what is this", "no rule"),
        ]
        for rel, text, expected in cases:
            with self.subTest(rel=rel, expected=expected):
                self.setUp()
                (self.src / rel).write_text(text)
                rc, log = self.build()
                self.assertNotEqual(rc, 0, log)
                self.assertIn(expected, log)


if __name__ == "__main__":
    unittest.main()
