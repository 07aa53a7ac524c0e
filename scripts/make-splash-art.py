#!/usr/bin/env python3
"""Draws the splash picture: a small ray-traced scene (a shaded, mirrored
sphere on a chequered floor under a graded sky) with the program's name in
bevelled block letters over it. Writes resources/splash/splash.png with
Python alone (its own PNG encoder, its own 5 x 7 letters)."""

import math
import os
import struct
import sys
import zlib

WIDTH, HEIGHT = 480, 270
CAMERA = (0.0, -6.0, 1.6)
SPHERE = (0.4, 0.0, 1.0, 1.0)  # centre x, y, z and radius
LIGHT = (-0.45, -0.55, 0.7)     # towards the light


def norm(v):
    n = math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])
    return (v[0] / n, v[1] / n, v[2] / n)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


LIGHT = norm(LIGHT)


def sky(d):
    t = max(0.0, d[2])
    return (40 + 60 * (1 - t), 60 + 90 * (1 - t), 140 + 100 * (1 - t) ** 0.5)


def hit_sphere(o, d):
    cx, cy, cz, r = SPHERE
    oc = (o[0] - cx, o[1] - cy, o[2] - cz)
    b = dot(oc, d)
    c = dot(oc, oc) - r * r
    disc = b * b - c
    if disc < 0:
        return None
    t = -b - math.sqrt(disc)
    return t if t > 1e-4 else None


def floor_colour(p):
    check = (math.floor(p[0]) + math.floor(p[1])) % 2
    base = (200, 190, 170) if check else (70, 60, 90)
    # Shadow of the sphere: does a ray to the light hit it?
    lit = hit_sphere(p, LIGHT) is None
    fade = math.exp(-0.04 * max(0.0, p[1] + 2))
    k = (1.0 if lit else 0.45) * (0.55 + 0.45 * fade)
    return tuple(c * k for c in base)


def trace(o, d, depth=0):
    ts = hit_sphere(o, d)
    tf = -o[2] / d[2] if d[2] < -1e-6 else None
    if ts is not None and (tf is None or ts < tf):
        p = tuple(o[i] + ts * d[i] for i in range(3))
        n = norm(tuple(p[i] - SPHERE[i] for i in range(3)))
        diffuse = max(0.0, dot(n, LIGHT))
        r = tuple(d[i] - 2 * dot(d, n) * n[i] for i in range(3))
        specular = max(0.0, dot(r, LIGHT)) ** 40
        mirror = trace(p, r, depth + 1) if depth < 2 else sky(r)
        body = (220, 70, 40)
        return tuple(0.55 * (body[i] * (0.15 + 0.85 * diffuse)) + 0.35 * mirror[i] + 255 * specular
                     for i in range(3))
    if tf is not None:
        p = tuple(o[i] + tf * d[i] for i in range(3))
        if abs(p[0]) < 40 and -4 < p[1] < 60:
            return floor_colour(p)
    return sky(d)


# The letters of the name on a 5 x 7 grid.
GLYPHS = {
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
}


def letter_cells(text, cell, x0, y0):
    """Top-left corners of the filled cells of the text."""
    cells = []
    for k, ch in enumerate(text):
        for r, line in enumerate(GLYPHS[ch]):
            for c, bit in enumerate(line):
                if bit == "1":
                    cells.append((x0 + (k * 6 + c) * cell, y0 + r * cell))
    return cells


def draw_letters(pixels, text, cell, x0, y0):
    """Bevelled block letters with a soft drop shadow."""
    cells = letter_cells(text, cell, x0, y0)
    shadow = 4
    for cx, cy in cells:
        for y in range(cy + shadow, cy + cell + shadow):
            for x in range(cx + shadow, cx + cell + shadow):
                if 0 <= x < WIDTH and 0 <= y < HEIGHT:
                    p = pixels[y][x]
                    pixels[y][x] = tuple(c * 0.45 for c in p)
    bevel = max(1, cell // 4)
    for cx, cy in cells:
        for y in range(cy, cy + cell):
            for x in range(cx, cx + cell):
                dx, dy = x - cx, y - cy
                if dx < bevel and dx <= dy and dx <= cell - 1 - dy:
                    c = (255, 250, 235)      # lit left edge
                elif dy < bevel and dy <= cell - 1 - dx:
                    c = (255, 245, 220)      # lit top edge
                elif cell - 1 - dx < bevel:
                    c = (150, 120, 60)       # right edge in shade
                elif cell - 1 - dy < bevel:
                    c = (120, 95, 50)        # bottom edge in shade
                else:
                    t = dy / cell
                    c = (250 - 40 * t, 215 - 50 * t, 120 - 40 * t)
                pixels[y][x] = c


def write_png(path, pixels):
    raw = b"".join(b"\0" + bytes(max(0, min(255, int(v))) for p in row for v in p)
                   for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def render():
    pixels = []
    aspect = WIDTH / HEIGHT
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            acc = [0.0, 0.0, 0.0]
            for sx, sy in ((0.25, 0.25), (0.75, 0.75)):
                u = ((x + sx) / WIDTH * 2 - 1) * aspect * 0.6
                v = (1 - (y + sy) / HEIGHT * 2) * 0.6
                d = norm((u, 1.0, v - 0.12))
                c = trace(CAMERA, d)
                for i in range(3):
                    acc[i] += c[i] / 2
            row.append(tuple(acc))
        pixels.append(row)
    return pixels


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(root, "resources", "splash", "splash.png")
    pixels = render()
    draw_letters(pixels, "SOLVANE", 7, 24, 22)
    write_png(out, pixels)
    print(out)


if __name__ == "__main__":
    sys.exit(main())
