#!/usr/bin/env python3
"""Writes the PNG seeds of fuzz_png: tiny pictures of every colour type and bit depth the
decoder must take, one interlaced, one with a palette and transparency, and RGB and RGBA ones
with their rows in bands (a full flush before each band, its offset in the "lgBD" chunk), one
of them filtered across its bands."""
import struct
import sys
import zlib
from pathlib import Path

ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def pack_row(samples, depth):
    if depth >= 8:
        width = depth // 8
        return b"".join(s.to_bytes(width, "big") for s in samples)
    out, acc, bits = bytearray(), 0, 0
    for s in samples:
        acc, bits = acc << depth | s, bits + depth
        if bits == 8:
            out.append(acc)
            acc, bits = 0, 0
    if bits:
        out.append(acc << (8 - bits))
    return bytes(out)


def png(width, height, color_type, depth, pixel, interlace=False, extra=b""):
    """pixel(x, y) gives the samples of one pixel as a tuple."""
    raw = bytearray()
    passes = ADAM7 if interlace else [(0, 0, 1, 1)]
    for x0, y0, dx, dy in passes:
        xs = range(x0, width, dx)
        if not xs:
            continue
        for y in range(y0, height, dy):
            samples = [s for x in xs for s in pixel(x, y)]
            raw += b"\0" + pack_row(samples, depth)
    header = struct.pack(">IIBBBBB", width, height, depth, color_type, 0, 0, 1 if interlace else 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra +
            chunk(b"IDAT", zlib.compress(bytes(raw))) + chunk(b"IEND", b""))


def banded(width, height, color_type, band_rows, pixel, up=False):
    """Rows filtered with sub, so every band's first row stands on its own; with up, every row
    but the top one filtered with the row above, which the bands must then be refused for."""
    stream, offsets = zlib.compressobj(9), []
    data = b""
    bpp = len(pixel(0, 0))
    above = None
    for y in range(height):
        if y % band_rows == 0 and y:
            data += stream.flush(zlib.Z_FULL_FLUSH)
            offsets.append(len(data))
        row = b"".join(bytes(pixel(x, y)) for x in range(width))
        if up and above is not None:
            data += stream.compress(b"\2" + bytes((a - b) & 255 for a, b in zip(row, above)))
        else:
            sub = bytes((row[i] - (row[i - bpp] if i >= bpp else 0)) & 255 for i in range(len(row)))
            data += stream.compress(b"\1" + sub)
        above = row
    data += stream.flush()
    header = struct.pack(">IIBBBBB", width, height, 8, color_type, 0, 0, 0)
    bands = struct.pack(f">{1 + len(offsets)}I", band_rows, *offsets)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"lgBD", bands) +
            chunk(b"IDAT", data) + chunk(b"IEND", b""))


def main(out):
    out.mkdir(parents=True, exist_ok=True)
    seeds = {
        "rgba8.png": png(4, 3, 6, 8, lambda x, y: (x * 60, y * 80, 200, 255 - x * 40)),
        "rgb16.png": png(3, 2, 2, 16, lambda x, y: (x * 20000, y * 30000, 65535)),
        "gray1.png": png(9, 2, 0, 1, lambda x, y: ((x + y) % 2,)),
        "gray-alpha-interlaced.png": png(9, 9, 4, 8, lambda x, y: (x * 28, y * 28), interlace=True),
        "palette-trns.png": png(5, 2, 3, 4, lambda x, y: ((x + y) % 3,),
                                extra=chunk(b"PLTE", bytes([255, 0, 0, 0, 255, 0, 0, 0, 255])) +
                                chunk(b"tRNS", bytes([0, 128]))),
        "rgba8-bands.png": banded(7, 10, 6, 3, lambda x, y: (x * 30, y * 20, 99, (x * y * 9) % 256)),
        "rgb8-bands.png": banded(5, 8, 2, 2, lambda x, y: (x * 40, 255 - y * 30, (x + y) * 15)),
        "rgba8-bands-up.png": banded(6, 9, 6, 3, lambda x, y: (x * 20 + y, y * 25, 7, 200 + x), up=True),
    }
    for name, data in seeds.items():
        (out / name).write_bytes(data)


if __name__ == "__main__":
    main(Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).parent / "corpus" / "fuzz_png")
