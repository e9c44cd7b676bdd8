#!/usr/bin/env python3
"""Checks a built asset pack, and that every asset the game's code names is in it.

    python3 tools/check_assets.py --assets build/assets --source . \
        --node-check build/release/tools/lagovine-check-nodes

- every PNG has a sound signature, header and image data (zlib stream inflates to the size
  the header says);
- every MP3 starts with an ID3 tag or an MPEG audio frame;
- every picture is there at 1, 2 and 3 pixels a point ("a.png", "a@2x.png", "a@3x.png"),
  each its design size times the density;
- every ".plist" parses, has the particle keys the emitter needs, and its texture exists;
- every ".csb" loads through the engine's own loader (`--node-check`, the lagovine-check-nodes
  program): the format (docs/node-files.md), every picture, particle file and embedded node
  file it names, every timeline track's node;
- every quoted asset name in game/**/*.cpp and *.h resolves through the search paths;
- the sounds of assets/sounds.txt are levelled (docs/assets.md): every spoken sound is at
  least VOICE_OVER_MUSIC_DB louder than the music, and every effect is within
  EFFECT_SPREAD_DB of the effects' median loudness. Loudness is measured with sox.

Prints one line per problem and exits non-zero when there is any. `--self-test` damages a
copy of small fixtures on purpose and proves that each fault is reported.
"""

import argparse
import concurrent.futures
import json
import plistlib
import re
import struct
import subprocess
import sys
import tempfile
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from build_assets import DENSITIES, BuildError, density_name, parse_sounds  # noqa: E402

# The resource search paths the game adds at start-up, tried after the pack's root.
SEARCH_PATHS = ["Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"]
ASSET_EXTENSIONS = (".png", ".mp3", ".plist", ".csb")


def resolve(root, name):
    if not name:
        return None
    for base in [root] + [root / sp for sp in SEARCH_PATHS]:
        p = base / name
        if p.is_file():
            return p
    return None


# ---------------------------------------------------------------- pictures and sounds


def check_png(data):
    if not data.startswith(b"\x89PNG\r\n\x1a\n"):
        return "no PNG signature"
    pos, width, height, idat, bpp = 8, None, None, [], None
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos : pos + 8])
        body = data[pos + 8 : pos + 8 + length]
        crc = data[pos + 8 + length : pos + 12 + length]
        if len(body) != length or len(crc) != 4:
            return f"chunk {kind!r} cut short"
        if zlib.crc32(kind + body) != struct.unpack(">I", crc)[0]:
            return f"chunk {kind!r} has a bad CRC"
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if width == 0 or height == 0 or colour not in channels:
                return "bad IHDR"
            bpp = (channels[colour] * depth + 7) // 8
            if interlace:
                bpp = None  # size check below only for plain images
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
        pos += 12 + length
    else:
        return "no IEND chunk"
    if width is None:
        return "no IHDR chunk"
    try:
        pixels = zlib.decompress(b"".join(idat))
    except zlib.error as e:
        return f"image data does not inflate: {e}"
    if bpp is not None and len(pixels) != height * (1 + width * bpp):
        return f"image data is {len(pixels)} bytes, header says {height * (1 + width * bpp)}"
    return None


def png_size(data):
    return struct.unpack(">II", data[16:24])


DENSITY_SUFFIX = re.compile(r"@(\d+)x\.png$")


def check_densities(root, pngs):
    """Every picture at every density, at its design size times the density; none left over."""
    problems = []
    names = {p.relative_to(root).as_posix() for p in pngs}
    for rel in sorted(names):
        if DENSITY_SUFFIX.search(rel):
            base = DENSITY_SUFFIX.sub(".png", rel)
            if base not in names:
                problems.append(f"{rel}: no {base} at one pixel a point")
            continue
        data = (root / rel).read_bytes()
        if check_png(data):
            continue  # reported already
        w, h = png_size(data)
        for k in DENSITIES[1:]:
            other = density_name(rel, k)
            if other not in names:
                problems.append(f"{rel}: no {other}")
                continue
            ok = root / other
            if not check_png(ok.read_bytes()) and png_size(ok.read_bytes()) != (w * k, h * k):
                problems.append(f"{other}: {'x'.join(map(str, png_size(ok.read_bytes())))}, "
                                f"not {k} times {w}x{h}")
    return problems


def check_mp3(data):
    if data.startswith(b"ID3"):
        return None if len(data) > 10 else "only an ID3 tag"
    if len(data) < 4 or data[0] != 0xFF or (data[1] & 0xE0) != 0xE0:
        return "no MPEG frame sync at the start"
    version, layer, rate = (data[1] >> 3) & 3, (data[1] >> 1) & 3, (data[2] >> 2) & 3
    bitrate = data[2] >> 4
    if version == 1 or layer == 0 or rate == 3 or bitrate in (0, 15):
        return "bad MPEG frame header"
    return None


# ---------------------------------------------------------------- loudness

MUSIC = "sounds/bg.mp3"  # the one background music (the main menu plays it)
VOICE_OVER_MUSIC_DB = 6.0  # spoken words stand out over the music a child hears with them
EFFECT_SPREAD_DB = 3.0  # no effect jumps out of, or hides among, the others
SILENCE = ["silence", "-l", "1", "0.02", "-45d", "-1", "0.05", "-45d"]


def loudness(path):
    """The RMS level (dB FS) of the sound's audible stretches: sox cuts every stretch quieter
    than -45 dB that is longer than 50 ms, so pauses between words or clicks do not count."""
    with tempfile.TemporaryDirectory(prefix="lagovine-loudness-") as t:
        wav = Path(t) / "s.wav"
        # sox is often built without MP3 support; lame decodes, sox measures.
        dec = subprocess.run(["lame", "--quiet", "--decode", str(path), str(wav)], capture_output=True)
        if dec.returncode != 0 or not wav.is_file() or wav.stat().st_size <= 44:  # a bare header
            return None, "cannot be decoded (lame --decode)"
        st = subprocess.run(["sox", str(wav), "-n"] + SILENCE + ["stats"], capture_output=True, text=True)
        for line in st.stderr.splitlines():
            if line.startswith("RMS lev dB"):
                try:
                    return float(line.split()[-1]), None
                except ValueError:
                    break
        return None, "is silent (sox finds nothing louder than -45 dB)"


def sound_kinds(table):
    """{asset path: "music" | "voice" | "effect"} from the sound table: a sound with a spoken
    part is a voice."""
    kinds = {}
    for sound in parse_sounds(table):
        spoken = any(kind == "say" for group in sound.groups for kind, _ in group)
        kinds[sound.path] = "music" if sound.path == MUSIC else "voice" if spoken else "effect"
    return kinds


def check_loudness(root, table):
    try:
        kinds = sound_kinds(table)
    except BuildError as e:
        return [f"{table.name}: {e}"]
    problems, level = [], {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
        measured = dict(zip(kinds, pool.map(lambda n: loudness(root / n) if (root / n).is_file() else (None, None), kinds)))
    for name, (db, why) in measured.items():
        if why:
            problems.append(f"{name}: {why}")
        elif db is not None:
            level[name] = db
    music = level.get(MUSIC)
    effects = sorted(level[n] for n in level if kinds[n] == "effect")
    median = (effects[(len(effects) - 1) // 2] + effects[len(effects) // 2]) / 2 if effects else None
    for name in sorted(level):
        db = level[name]
        if kinds[name] == "voice" and music is not None and db < music + VOICE_OVER_MUSIC_DB:
            problems.append(
                f"{name}: a voice at {db:.1f} dB is only {db - music:.1f} dB above the music ({music:.1f} dB);"
                f" it needs {VOICE_OVER_MUSIC_DB:g} dB (raise its level or lower the music's)")
        if kinds[name] == "effect" and abs(db - median) > EFFECT_SPREAD_DB:
            problems.append(
                f"{name}: an effect at {db:.1f} dB is {db - median:+.1f} dB from the effects' median ({median:.1f} dB);"
                f" keep it within {EFFECT_SPREAD_DB:g} dB (change its level)")
    return problems


# ---------------------------------------------------------------- particle files

PARTICLE_NUMBERS = [
    "maxParticles", "duration", "emitterType", "particleLifespan", "particleLifespanVariance",
    "angle", "angleVariance", "speed", "speedVariance", "gravityx", "gravityy",
    "sourcePositionVariancex", "sourcePositionVariancey", "startParticleSize",
    "startParticleSizeVariance", "finishParticleSize", "finishParticleSizeVariance",
    "startColorRed", "startColorGreen", "startColorBlue", "startColorAlpha",
    "finishColorRed", "finishColorGreen", "finishColorBlue", "finishColorAlpha",
    "blendFuncSource", "blendFuncDestination",
]


def check_plist(path, root):
    problems = []
    try:
        doc = plistlib.loads(path.read_bytes())
    except Exception as e:  # plistlib raises several kinds for damaged XML
        return [f"does not parse: {e}"]
    if not isinstance(doc, dict):
        return ["is not a dictionary"]
    for key in PARTICLE_NUMBERS:
        v = doc.get(key)
        if isinstance(v, bool) or not isinstance(v, (int, float)):
            problems.append(f'"{key}" missing or not a number')
    if isinstance(doc.get("maxParticles"), (int, float)) and not 1 <= doc["maxParticles"] <= 10000:
        problems.append('"maxParticles" out of range 1-10000')
    if isinstance(doc.get("particleLifespan"), (int, float)) and doc["particleLifespan"] <= 0:
        problems.append('"particleLifespan" not positive')
    texture = doc.get("textureFileName")
    if not isinstance(texture, str) or not texture:
        problems.append('no "textureFileName"')
    elif not (path.parent / texture).is_file() and not resolve(root, texture):
        problems.append(f'texture "{texture}" not found next to the file nor through the search paths')
    return problems


# ---------------------------------------------------------------- node files


def check_node_files(root, names, program):
    """(file, problem) for every problem the engine's own loader reports in the node files."""
    if not names:
        return []
    if not program:
        return [(names[0], "node files not checked: no --node-check program (lagovine-check-nodes)")]
    args = [str(program), "--assets", str(root)]
    for folder in SEARCH_PATHS:
        args += ["--search", folder]
    run = subprocess.run(args + names, capture_output=True, text=True)
    found = []
    for line in run.stdout.splitlines():
        name, _, why = line.partition(": ")
        found.append((name, why))
    if run.returncode not in (0, 1) or (run.returncode == 1 and not found):
        found.append((names[0], f"the node check failed (status {run.returncode}): {run.stderr.strip()}"))
    return found


# ---------------------------------------------------------------- the game's code

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
# What a line of game code says of a name that looks like an asset's and is not one (a file
# the game writes, such as the dress-up photo).
NOT_AN_ASSET = "// not an asset"


def named_assets(source):
    """(asset name, file:line) for every string literal in the game code that names an asset."""
    found = []
    game = source / "game"
    for f in sorted(list(game.rglob("*.cpp")) + list(game.rglob("*.h"))):
        for lineno, line in enumerate(f.read_text(errors="replace").splitlines(), 1):
            if line.lstrip().startswith(("//", "*", "/*")):
                continue  # names in comments are not used
            if NOT_AN_ASSET in line:
                continue  # a file name the game makes, not one of the pack
            for m in LITERAL.finditer(line):
                name = m.group(1)
                base = name.rsplit("/", 1)[-1]
                # ".mp3" alone is the tail of a name built at run time; it names nothing.
                if name.endswith(ASSET_EXTENSIONS) and not base.startswith(".") and "%" not in name:
                    found.append((name, f"{f.relative_to(source).as_posix()}:{lineno}"))
    return found


# ---------------------------------------------------------------- the whole pack


def check_pack(root, source, node_check):
    problems = []
    files = sorted(p for p in root.rglob("*") if p.is_file() and not p.name.startswith("."))
    if not files:
        return [f"{root}: no assets (build them with tools/build_assets.py)"]
    node_files = []
    for p in files:
        rel = p.relative_to(root).as_posix()
        if p.suffix == ".png":
            why = check_png(p.read_bytes())
            if why:
                problems.append(f"{rel}: {why}")
        elif p.suffix == ".mp3":
            why = check_mp3(p.read_bytes())
            if why:
                problems.append(f"{rel}: {why}")
        elif p.suffix == ".plist":
            problems += [f"{rel}: {why}" for why in check_plist(p, root)]
        elif p.suffix == ".csb":
            node_files.append(rel)
    problems += [f"{rel}: {why}" for rel, why in check_node_files(root, node_files, node_check)]
    problems += check_densities(root, [p for p in files if p.suffix == ".png"])
    if source:
        missing = {}
        for name, where in named_assets(source):
            if not resolve(root, name):
                missing.setdefault(name, []).append(where)
        for name, places in missing.items():
            problems.append(f'{places[0]}: "{name}" is not in the asset pack' + (f" (also {', '.join(places[1:])})" if places[1:] else ""))
        table = source / "assets" / "sounds.txt"
        if table.is_file():
            problems += check_loudness(root, table)
    return problems


# ---------------------------------------------------------------- self-test


def self_test(node_check):
    """Damages a small pack in known ways and proves that each damage is reported."""
    good_png = (
        b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 1, 8, 6, 0, 0, 0))
        + chunk(b"IDAT", zlib.compress(b"\0" + b"\xff" * 8)) + chunk(b"IEND", b"")
    )
    plist = {k: 1.0 for k in PARTICLE_NUMBERS}
    plist.update(maxParticles=10, textureFileName="dot.png")
    csb = {
        "format": "lagovine-nodes", "version": 1,
        "root": {"type": "node", "children": [
            {"type": "sprite", "name": "a", "picture": "a.png"},
            {"type": "particle", "name": "p", "file": "p.plist"},
        ]},
        "timeline": {"tracks": [{"node": "a", "property": "opacity", "keys": [[0, 0], [10, 255]]}],
                     "animations": {"show": [0, 10]}},
    }
    good_png_2x = (
        b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 4, 2, 8, 6, 0, 0, 0))
        + chunk(b"IDAT", zlib.compress((b"\0" + b"\xff" * 16) * 2)) + chunk(b"IEND", b"")
    )
    good_png_3x = (
        b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 6, 3, 8, 6, 0, 0, 0))
        + chunk(b"IDAT", zlib.compress((b"\0" + b"\xff" * 24) * 3)) + chunk(b"IEND", b"")
    )
    denser = {f"misc/{n}@{k}x.png": png for n in ("a", "dot") for k, png in ((2, good_png_2x), (3, good_png_3x))}
    good = {
        **denser,
        "misc/a.png": good_png, "misc/dot.png": good_png, "misc/p.plist": plistlib.dumps(plist),
        "scenes/s.csb": json.dumps(csb).encode(), "sounds/x.mp3": b"\xff\xfb\x90\x64" + b"\0" * 400,
    }
    code = b'void f() { play("sounds/x.mp3"); load("s.csb"); clip("sounds/v/" + n + ".mp3"); }\n'

    def damaged(edit):
        files = dict(good)
        extra_code = edit(files) or b""
        return files, code + extra_code

    cases = [  # (what is damaged, edit, text the report must contain)
        ("nothing", lambda f: None, None),
        ("PNG bytes", lambda f: f.update({"misc/a.png": good_png[:40] + b"\0" * 9 + good_png[49:]}), "misc/a.png"),
        ("PNG cut", lambda f: f.update({"misc/a.png": good_png[:30]}), "misc/a.png"),
        ("not a PNG", lambda f: f.update({"misc/a.png": b"GIF89a"}), "no PNG signature"),
        ("density gone", lambda f: f.pop("misc/a@3x.png"), "misc/a.png: no misc/a@3x.png"),
        ("density size", lambda f: f.update({"misc/a@3x.png": good_png_2x}), "misc/a@3x.png: 4x2, not 3 times 2x1"),
        ("density alone", lambda f: f.update({"misc/b@2x.png": good_png_2x}), "misc/b@2x.png: no misc/b.png"),
        ("MP3", lambda f: f.update({"sounds/x.mp3": b"RIFF...."}), "no MPEG frame sync"),
        ("plist XML", lambda f: f.update({"misc/p.plist": f["misc/p.plist"][:-20]}), "does not parse"),
        ("plist texture", lambda f: f.pop("misc/dot.png"), 'texture "dot.png"'),
        ("plist key", lambda f: f.update({"misc/p.plist": plistlib.dumps({**plist, "speed": "fast"})}), '"speed"'),
        ("csb JSON", lambda f: f.update({"scenes/s.csb": b"{ nope"}), "bad JSON"),
        # At every density: the engine would draw one it has in place of a missing one.
        ("csb picture", lambda f: [f.pop(k) for k in ("misc/a.png", "misc/a@2x.png", "misc/a@3x.png")] and None,
         'picture "a.png" not found'),
        ("csb particle", lambda f: f.pop("misc/p.plist"), 'particles "p.plist" not found'),
        ("csb track", lambda f: f.update({"scenes/s.csb": f["scenes/s.csb"].replace(b'"node": "a"', b'"node": "b"')}), 'timeline track on missing node "b"'),
        ("csb type", lambda f: f.update({"scenes/s.csb": f["scenes/s.csb"].replace(b'"sprite"', b'"sprit"')}), 'unknown type "sprit"'),
        ("csb frames", lambda f: f.update({"scenes/s.csb": f["scenes/s.csb"].replace(b"[10, 255]", b"[0, 255]")}), "frames must be ascending"),
        ("code name", lambda f: b'auto s = "misc/nothere.png";\n', '"misc/nothere.png" is not in the asset pack'),
        ("a name marked as no asset", lambda f: b'auto s = "photo.png"; ' + NOT_AN_ASSET.encode() + b'\n', None),
        ("sound gone", lambda f: f.pop("sounds/x.mp3"), '"sounds/x.mp3" is not in the asset pack'),
    ]
    failures = 0
    for what, edit, expected in cases:
        with tempfile.TemporaryDirectory(prefix="lagovine-check-") as t:
            pack, src = Path(t) / "pack", Path(t) / "src"
            files, game_code = damaged(edit)
            for rel, data in files.items():
                (pack / rel).parent.mkdir(parents=True, exist_ok=True)
                (pack / rel).write_bytes(data)
            (src / "game").mkdir(parents=True)
            (src / "game" / "a.cpp").write_bytes(game_code)
            report = check_pack(pack, src, node_check)
            if expected is None and report:
                print(f"self-test: a sound pack was reported: {report}")
                failures += 1
            elif expected is not None and not any(expected in line for line in report):
                print(f"self-test: damaged {what}: expected a line with {expected!r}, got {report}")
                failures += 1
    loud_cases, loud_failures = loudness_self_test()
    failures += loud_failures
    print(f"check_assets: self-test {'passed' if not failures else 'FAILED'} ({len(cases) + loud_cases} cases)")
    return 1 if failures else 0


def loudness_self_test():
    """Real MP3s of known loudness (sine tones: RMS = peak - 3 dB) against the levelling rules."""
    table = (
        'sounds/bg.mp3\n    tone synth 1 sine 440\n'
        'sounds/hi.mp3\n    notes triangle 300 C5\n    +say en-us 50 150 "Hi!"\n'
        + "".join(f"sounds/fx{i}.mp3\n    tone synth 0.4 sine 660\n" for i in range(3))
    )
    fine = {"sounds/bg.mp3": -23, "sounds/hi.mp3": -13, "sounds/fx0.mp3": -12, "sounds/fx1.mp3": -13, "sounds/fx2.mp3": -14}
    cases = [  # (what, peak dB per sound or None for a file of empty frames, text the report must contain)
        ("levelled", {}, None),
        ("voice under the music", {"sounds/hi.mp3": -19}, "sounds/hi.mp3: a voice at"),
        ("loud music", {"sounds/bg.mp3": -14}, "above the music"),
        ("quiet effect", {"sounds/fx2.mp3": -20}, "sounds/fx2.mp3: an effect at"),
        ("loud effect", {"sounds/fx0.mp3": -6}, "sounds/fx0.mp3: an effect at"),
        ("silent", {"sounds/fx1.mp3": None}, "sounds/fx1.mp3: is silent"),
    ]
    failures = 0
    for what, change, expected in cases:
        with tempfile.TemporaryDirectory(prefix="lagovine-loud-") as t:
            pack = Path(t) / "pack"
            (pack / "sounds").mkdir(parents=True)
            (Path(t) / "sounds.txt").write_text(table)
            for name, peak in {**fine, **change}.items():
                if peak is None:
                    (pack / name).write_bytes(b"\xff\xfb\x90\x64" + b"\0" * 400)
                    continue
                wav = Path(t) / "tone.wav"
                subprocess.run(["sox", "-n", "-r", "44100", "-c", "1", "-b", "16", str(wav), "synth", "0.5", "sine", "440", "gain", str(peak)], check=True)
                subprocess.run(["lame", "--quiet", str(wav), str(pack / name)], check=True)
            report = check_loudness(pack, Path(t) / "sounds.txt")
            if expected is None and report:
                print(f"self-test: levelled sounds were reported: {report}")
                failures += 1
            elif expected is not None and not any(expected in line for line in report):
                print(f"self-test: {what}: expected a line with {expected!r}, got {report}")
                failures += 1
    return len(cases), failures


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--assets", help="the built pack's root folder")
    ap.add_argument("--source", help="the project's root, to check the names its game code uses")
    ap.add_argument("--node-check", help="the engine's node-file check (lagovine-check-nodes)")
    ap.add_argument("--self-test", action="store_true")
    args = ap.parse_args()
    if args.self_test:
        return self_test(args.node_check)
    if not args.assets:
        ap.error("--assets is required")
    root = Path(args.assets)
    if not root.is_dir():
        print(f"check_assets: {root} is not a folder (build the pack with tools/build_assets.py)")
        return 1
    problems = check_pack(root, Path(args.source) if args.source else None, args.node_check)
    for p in problems:
        print(f"check_assets: {p}")
    print(f"check_assets: {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
