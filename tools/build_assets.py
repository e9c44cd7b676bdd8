#!/usr/bin/env python3
"""Builds the game's asset pack from the text sources in assets/.

Every source file maps to one output at the same relative path (docs/assets.md):

    assets/<p>.svg      -> <out>/<p>.png    rasterised by rsvg-convert at the SVG's own size,
                           <out>/<p>@2x.png, <out>/<p>@3x.png and at twice and three times it,
                           written again by tools/pngbands (big ones with their rows in bands)
    assets/<p>.svg.py   -> the same          a python script that prints an SVG, then as above
    assets/<p>.csb      -> <out>/<p>.csb    node file, checked as JSON, copied
    assets/<p>.plist    -> <out>/<p>.plist  particle file, checked as a plist, copied
    assets/sounds.txt   -> <out>/<path>     one MP3 per entry (sox, espeak-ng, lame)

Builds are incremental: a manifest in the out folder keeps, per output, a hash of everything
that went into it (source text or recipe, the tools) and the output's size and time, so an
unchanged pack is checked in a fraction of a second. Outputs whose source is gone are removed.
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import plistlib
import re
import shlex
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

TOOLS = Path(__file__).resolve().parent
ROOT = TOOLS.parent
MANIFEST = ".assets-manifest.json"
RATE = 44100
# Pixels per design point of the pictures built; the game loads the one its screen needs.
DENSITIES = (1, 2, 3)
# Every picture is written again by tools/pngbands, with the row filters quickest to undo;
# those of at least BANDED_PIXELS with their rows in bands of about BAND_PIXELS each, which the
# game decodes on several cores at once (docs/assets.md): a full-screen background at 2x or 3x
# is otherwise the longest decode of a scene's start.
BANDED_PIXELS = 1 << 19
BAND_PIXELS = 1 << 18
# The writer (tools/pngbands), built by ./lagovine before the assets.
PNG_BANDS = os.environ.get("LAGOVINE_PNG_BANDS",
                           str(ROOT / "build" / "release" / "tools" / "lagovine-png-bands"))


class BuildError(Exception):
    pass


def digest(*parts):
    h = hashlib.sha256()
    for p in parts:
        h.update(p if isinstance(p, bytes) else p.encode())
        h.update(b"\0")
    return h.hexdigest()


def run(cmd, **kw):
    r = subprocess.run(cmd, capture_output=True, **kw)
    if r.returncode != 0:
        msg = (r.stderr or b"").decode(errors="replace").strip().splitlines()
        raise BuildError(f"{cmd[0]} failed: {msg[-1] if msg else 'exit ' + str(r.returncode)}")
    return r.stdout


def write_atomic(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    tmp = path.with_name(path.name + ".tmp")
    tmp.write_bytes(data)
    os.replace(tmp, path)


# ---------------------------------------------------------------- pictures


def svg_text(src):
    if src.name.endswith(".svg.py"):
        env = dict(os.environ, PYTHONPATH=str(TOOLS), PYTHONHASHSEED="0")
        return run([sys.executable, str(src)], env=env, cwd=src.parent)
    return src.read_bytes()


def density_name(rel, density):
    """The pack name of a picture at a density: "a/b.png" at 2 is "a/b@2x.png"."""
    return rel if density == 1 else f"{rel[: -len('.png')]}@{density}x.png"


def build_picture(src, out, density):
    svg = svg_text(src)
    if b"<svg" not in svg[:4096]:
        raise BuildError("not an SVG document")
    png = run(["rsvg-convert", "--format", "png", "--zoom", str(density)], input=svg)
    if not png.startswith(b"\x89PNG\r\n\x1a\n") or png[12:16] != b"IHDR":
        raise BuildError("rsvg-convert wrote no PNG")
    width, height = struct.unpack(">II", png[16:24])
    if not os.access(PNG_BANDS, os.X_OK):
        raise BuildError(f"no {PNG_BANDS} to write it (./lagovine builds it)")
    rows = max(16, -(-BAND_PIXELS // width)) if width * height >= BANDED_PIXELS else height
    write_atomic(out, run([PNG_BANDS, str(rows)], input=png))


# ---------------------------------------------------------------- node and particle files


def build_node_file(src, out):
    text = src.read_bytes()
    try:
        doc = json.loads(text)
    except (ValueError, UnicodeDecodeError) as e:
        raise BuildError(f"not JSON: {e}")
    if not isinstance(doc, dict) or doc.get("format") != "lagovine-nodes" or doc.get("version") != 1:
        raise BuildError('not a node file (needs "format": "lagovine-nodes", "version": 1)')
    if not isinstance(doc.get("root"), dict):
        raise BuildError('no "root" node')
    write_atomic(out, text)


def build_particle_file(src, out):
    text = src.read_bytes()
    try:
        doc = plistlib.loads(text)
    except Exception as e:  # plistlib raises several kinds for damaged XML
        raise BuildError(f"not a plist: {e}")
    if not isinstance(doc, dict) or not isinstance(doc.get("textureFileName"), str):
        raise BuildError("no textureFileName")
    write_atomic(out, text)


# ---------------------------------------------------------------- sounds

NOTE = re.compile(r"^([A-G][#b]?[0-8]|r)(?:\*(\d+(?:\.\d+)?))?$")


class Sound:
    def __init__(self, path, line):
        self.path = path
        self.line = line
        self.groups = []  # each group: parts mixed together; groups play one after another
        self.post = []
        self.level = "-1"
        self.text = []  # the recipe's own lines, for the hash

    def add(self, words, lineno):
        mix = words[0].startswith("+")
        kind = words[0].lstrip("+")
        if kind == "post":
            self.post += words[1:]
            return
        if kind == "level":
            if len(words) != 2:
                raise BuildError(f"line {lineno}: level takes one number (dB)")
            self.level = words[1]
            return
        if kind not in ("tone", "say", "notes"):
            raise BuildError(f"line {lineno}: unknown part {words[0]!r}")
        if kind == "say" and len(words) < 5:
            raise BuildError(f"line {lineno}: say VOICE PITCH SPEED \"TEXT\" [effects]")
        if kind == "notes":
            if len(words) < 4:
                raise BuildError(f"line {lineno}: notes WAVE BPM NOTE... [fx effects]")
            steps = words[3:words.index("fx")] if "fx" in words else words[3:]
            for s in steps:
                if not NOTE.match(s):
                    raise BuildError(f"line {lineno}: bad note {s!r}")
        if mix and not self.groups:
            raise BuildError(f"line {lineno}: nothing to mix {words[0]!r} into")
        if mix:
            self.groups[-1].append((kind, words[1:]))
        else:
            self.groups.append([(kind, words[1:])])


def strip_comment(line):
    """The line without its comment: a '#' outside double quotes that starts a word (F#5 is a note)."""
    quoted = False
    for i, ch in enumerate(line):
        if ch == '"':
            quoted = not quoted
        elif ch == "#" and not quoted and (i == 0 or line[i - 1].isspace()):
            return line[:i]
    return line


def parse_sounds(src):
    sounds, current = [], None
    for lineno, raw in enumerate(src.read_text().splitlines(), 1):
        try:
            words = shlex.split(strip_comment(raw))
        except ValueError as e:
            raise BuildError(f"line {lineno}: {e}")
        if not words:
            continue
        if not raw[0].isspace():
            if len(words) != 1 or not words[0].endswith(".mp3"):
                raise BuildError(f"line {lineno}: expected an asset path ending in .mp3")
            if any(s.path == words[0] for s in sounds):
                raise BuildError(f"line {lineno}: {words[0]} is described twice")
            current = Sound(words[0], lineno)
            sounds.append(current)
        else:
            if current is None:
                raise BuildError(f"line {lineno}: a part before any sound path")
            current.add(words, lineno)
            current.text.append(" ".join(words))
    for s in sounds:
        if not s.groups:
            raise BuildError(f"line {s.line}: {s.path} has no parts")
    return sounds


def sox_out(path):
    return ["-r", str(RATE), "-c", "1", "-b", "16", str(path)]


def render_part(kind, args, wav, tmp):
    if kind == "tone":
        run(["sox", "-R", "-n"] + sox_out(wav) + args)
    elif kind == "say":
        voice, pitch, speed, text, effects = args[0], args[1], args[2], args[3], args[4:]
        raw = tmp / (wav.stem + "-voice.wav")
        run(["espeak-ng", "-v", voice, "-p", pitch, "-s", speed, "-w", str(raw), text])
        run(["sox", "-R", str(raw)] + sox_out(wav) + effects)
    else:  # notes: one sox chain per note, concatenated by sox itself
        wave, bpm = args[0], float(args[1])
        steps, effects = (args[2:args.index("fx")], args[args.index("fx") + 1:]) if "fx" in args else (args[2:], [])
        chains = []
        for s in steps:
            name, mult = NOTE.match(s).groups()
            dur = 30.0 / bpm * (float(mult) if mult else 1.0)
            if name == "r":
                chains += ["synth", f"{dur:.4f}", "sine", "0", "vol", "0", ":"]
            else:
                chains += ["synth", f"{dur:.4f}", wave, name, "fade", "h", "0.005", f"{dur:.4f}", f"{dur * 0.7:.4f}", ":"]
        body = tmp / (wav.stem + "-body.wav")
        run(["sox", "-R", "-n"] + sox_out(body) + chains[:-1])
        run(["sox", "-R", str(body)] + sox_out(wav) + effects)


def build_sound(sound, out):
    with tempfile.TemporaryDirectory(prefix="lagovine-snd-") as t:
        tmp = Path(t)
        seq = []
        for gi, group in enumerate(sound.groups):
            wavs = []
            for pi, (kind, args) in enumerate(group):
                wav = tmp / f"g{gi}p{pi}.wav"
                render_part(kind, args, wav, tmp)
                wavs.append(str(wav))
            if len(wavs) == 1:
                seq.append(wavs[0])
            else:
                mixed = tmp / f"g{gi}.wav"
                run(["sox", "-R", "-m"] + wavs + sox_out(mixed))
                seq.append(str(mixed))
        final = tmp / "final.wav"
        run(["sox", "-R"] + seq + sox_out(final) + sound.post + ["norm", sound.level])
        mp3 = tmp / "out.mp3"
        run(["lame", "--quiet", "-m", "m", "-b", "96", "--noreplaygain", str(final), str(mp3)])
        write_atomic(out, mp3.read_bytes())


# ---------------------------------------------------------------- the pack


def plan(src_root):
    """Every output: (relative output path, kind, key text, build function)."""
    tool = (TOOLS / "build_assets.py").read_bytes()
    # Picture recipes import the drawing kits (tools/*kit.py): a change to any kit rebuilds them.
    kit = b"".join(k.read_bytes() for k in sorted(TOOLS.glob("*kit.py")))
    # The writer of banded PNGs: a change to it writes the big pictures again.
    bands = b"".join(k.read_bytes() for k in sorted((TOOLS / "pngbands").glob("*.cpp")))
    jobs, errors = {}, []

    def add(rel, src, key, fn):
        if rel in jobs:
            errors.append(f"{src}: {rel} is also made from {jobs[rel][0]}")
            return
        jobs[rel] = (src, key, fn)

    for src in sorted(p for p in src_root.rglob("*") if p.is_file()):
        rel = src.relative_to(src_root).as_posix()
        name = src.name
        if name.endswith(".md") or name.startswith(".") or "__pycache__" in rel:
            continue
        data = src.read_bytes()
        if rel == "sounds.txt":
            try:
                sounds = parse_sounds(src)
            except BuildError as e:
                errors.append(f"{src}: {e}")
                continue
            for s in sounds:
                key = digest(tool, "sound", s.path, *s.text)
                add(s.path, f"{src}:{s.line}", key, lambda out, s=s: build_sound(s, out))
        elif name.endswith((".svg.py", ".svg")):
            png = rel[: -len(".svg.py" if name.endswith(".py") else ".svg")] + ".png"
            inputs = (tool, bands, kit, data) if name.endswith(".py") else (tool, bands, data)
            for k in DENSITIES:
                add(density_name(png, k), src, digest(*inputs, f"density {k}"),
                    lambda out, s=src, k=k: build_picture(s, out, k))
        elif name.endswith(".csb"):
            add(rel, src, digest(tool, data), lambda out, s=src: build_node_file(s, out))
        elif name.endswith(".plist"):
            add(rel, src, digest(tool, data), lambda out, s=src: build_particle_file(s, out))
        else:
            errors.append(f"{src}: no rule for this kind of file (see docs/assets.md)")
    return jobs, errors


def stamp(path):
    st = path.stat()
    return [st.st_size, st.st_mtime_ns]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", required=True, help="the pack's root folder")
    ap.add_argument("--src", default=str(ROOT / "assets"), help="the sources (default: assets/)")
    ap.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("-v", "--verbose", action="store_true")
    args = ap.parse_args()

    # Recipes run in their own folders, so neither folder may stay relative to ours.
    out_root = Path(args.out).resolve()
    out_root.mkdir(parents=True, exist_ok=True)
    jobs, errors = plan(Path(args.src).resolve())

    manifest_path = out_root / MANIFEST
    try:
        manifest = json.loads(manifest_path.read_text())
    except (OSError, ValueError):
        manifest = {}

    for rel in sorted(set(manifest) - set(jobs)):
        (out_root / rel).unlink(missing_ok=True)
        del manifest[rel]
        print(f"build_assets: removed {rel}")

    todo = []
    for rel, (src, key, fn) in sorted(jobs.items()):
        out = out_root / rel
        entry = manifest.get(rel)
        if entry and entry.get("key") == key and out.exists() and entry.get("stamp") == stamp(out):
            continue
        todo.append((rel, src, key, fn))

    def work(item):
        rel, src, key, fn = item
        fn(out_root / rel)
        return rel, key

    built = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = {pool.submit(work, item): item for item in todo}
        for f in concurrent.futures.as_completed(futures):
            rel, src = futures[f][0], futures[f][1]
            try:
                rel, key = f.result()
            except (BuildError, OSError) as e:
                errors.append(f"{src}: {rel}: {e}")
                manifest.pop(rel, None)
                continue
            manifest[rel] = {"key": key, "stamp": stamp(out_root / rel)}
            built += 1
            if args.verbose:
                print(f"build_assets: {rel}")

    write_atomic(manifest_path, (json.dumps(manifest, indent=1, sort_keys=True) + "\n").encode())
    for e in sorted(errors):
        print(f"build_assets: error: {e}", file=sys.stderr)
    print(f"build_assets: {len(jobs)} assets, {built} built, {len(errors)} errors -> {out_root}")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
