#!/usr/bin/env python3
"""Writes a tiny TrueType font for the font tests and the font fuzz corpus: a missing glyph (a
box with a hole), 'A' (a triangle with a hole), 'g' (quadratic contours, one
starting off the curve) and an empty space, with a Unicode character map.

Run from the repository's root: fuzz/fonts/make_font_seeds.py
"""
import struct
from pathlib import Path

CORPUS = Path("tests/data/fonts")
UNITS = 1000


def glyph(contours):
    """contours: lists of (x, y, on_curve) points."""
    if not contours:
        return b""
    points = [p for c in contours for p in c]
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    data = struct.pack(">hhhhh", len(contours), min(xs), min(ys), max(xs), max(ys))
    end = -1
    for c in contours:
        end += len(c)
        data += struct.pack(">H", end)
    data += struct.pack(">H", 0)  # no instructions
    data += bytes(1 if on else 0 for _, _, on in points)
    x = y = 0
    for px, _, _ in points:
        data += struct.pack(">h", px - x)
        x = px
    for _, py, _ in points:
        data += struct.pack(">h", py - y)
        y = py
    return data + b"\0" * (-len(data) % 4)


def left_bearing(contours):
    return min((p[0] for c in contours for p in c), default=0)


def box(x0, y0, x1, y1, clockwise=True):
    pts = [(x0, y0, 1), (x0, y1, 1), (x1, y1, 1), (x1, y0, 1)]
    return pts if clockwise else pts[::-1]


GLYPHS = [
    (".notdef", 600, [box(50, 0, 550, 700), box(100, 50, 500, 650, False)]),
    ("space", 300, []),
    ("A", 650, [[(0, 0, 1), (325, 700, 1), (650, 0, 1)],
                [(200, 150, 1), (450, 150, 1), (325, 420, 1)]]),
    ("g", 560, [[(280, -200, 0), (520, -200, 0), (520, 250, 1), (520, 500, 0), (280, 500, 1),
                 (40, 500, 0), (40, 250, 1), (40, 0, 0)],
                [(280, 80, 1), (420, 80, 0), (420, 250, 1), (420, 420, 0), (280, 420, 1),
                 (140, 420, 0), (140, 250, 1), (140, 80, 0)]]),
]
CHARACTERS = {0x20: 1, 0x41: 2, 0x67: 3}


def cmap():
    codes = sorted(CHARACTERS) + [0xFFFF]
    seg = len(codes)
    ends = codes
    starts = codes
    deltas = [(CHARACTERS.get(c, 1) - c) & 0xFFFF for c in codes]
    body = struct.pack(">%dH" % seg, *ends) + b"\0\0" + struct.pack(">%dH" % seg, *starts)
    body += struct.pack(">%dH" % seg, *deltas) + struct.pack(">%dH" % seg, *([0] * seg))
    power = 1
    while power * 2 <= seg:
        power *= 2
    header = struct.pack(">HHHHHHH", 4, 14 + len(body), 0, seg * 2, power * 2,
                         power.bit_length() - 1, seg * 2 - power * 2)
    sub = header + body
    return struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub


def font():
    glyf = b""
    loca = []
    for _, _, contours in GLYPHS:
        loca.append(len(glyf))
        glyf += glyph(contours)
    loca.append(len(glyf))
    n = len(GLYPHS)
    max_points = max((sum(len(c) for c in g[2]) for g in GLYPHS), default=0)
    max_contours = max(len(g[2]) for g in GLYPHS)
    tables = {
        b"head": struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0,
                             UNITS, 0, 0, 0, -200, 650, 700, 0, 8, 2, 1, 0),
        b"hhea": struct.pack(">IhhhHhhhhhhhhhhhH", 0x00010000, 800, -200, 0, 650, 0, 0, 650,
                             1, 0, 0, 0, 0, 0, 0, 0, n),
        b"maxp": struct.pack(">IHHHHHHHHHHHHHH", 0x00010000, n, max_points, max_contours,
                             0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0),
        # FreeType moves a glyph so that its left edge lies at this bearing.
        b"hmtx": b"".join(struct.pack(">Hh", advance, left_bearing(contours))
                          for _, advance, contours in GLYPHS),
        b"loca": struct.pack(">%dI" % len(loca), *loca),
        b"glyf": glyf,
        b"cmap": cmap(),
    }
    tags = sorted(tables)
    power = 1
    while power * 2 <= len(tags):
        power *= 2
    out = struct.pack(">IHHHH", 0x00010000, len(tags), power * 16, power.bit_length() - 1,
                      len(tags) * 16 - power * 16)
    offset = 12 + 16 * len(tags)
    records = b""
    data = b""
    for tag in tags:
        body = tables[tag]
        checksum = sum(struct.unpack(">%dI" % ((len(body) + 3) // 4),
                                     body + b"\0" * (-len(body) % 4))) & 0xFFFFFFFF
        records += struct.pack(">4sIII", tag, checksum, offset + len(data), len(body))
        data += body + b"\0" * (-len(body) % 4)
    return out + records + data


def main():
    CORPUS.mkdir(parents=True, exist_ok=True)
    (CORPUS / "tiny.ttf").write_bytes(font())


if __name__ == "__main__":
    main()
