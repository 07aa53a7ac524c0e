#!/usr/bin/env python3
"""Writes masks into the Convert Image fuzz corpus. A seed's first byte gives
the width (1 + byte % 48); the bits of the rest, lowest first, are the cells
row by row (1 opaque).

Run from the repository's root: fuzz/editors/make_convert_image_seeds.py
"""
from pathlib import Path

CORPUS = Path("fuzz/editors/convert_image_seeds")


def seed(rows):
    rows = [r.strip() for r in rows.strip().splitlines()]
    width = len(rows[0])
    assert all(len(r) == width for r in rows) and 1 <= width <= 48
    bits = [1 if c == "#" else 0 for r in rows for c in r]
    data = bytearray((len(bits) + 7) // 8)
    for i, b in enumerate(bits):
        data[i // 8] |= b << (i % 8)
    return bytes([width - 1]) + bytes(data)


def drawn(width, height, inside):
    return "\n".join("".join("#" if inside(x, y) else "." for x in range(width))
                     for y in range(height))


MASKS = {
    # Holes: one, two side by side, one touching the rim at a corner.
    "hole": """
        ########
        ########
        ##....##
        ##....##
        ##....##
        ########
    """,
    "two-holes": """
        #############
        #..##...###.#
        #..##...###.#
        #############
    """,
    "hole-touching-rim": """
        #######
        #.#####
        ##..###
        ##..###
        #######
    """,
    # Outlines nested three deep: a ring, an island in its hole, a hole in
    # the island, an island in that.
    "nested": drawn(15, 15, lambda x, y: max(abs(x - 7), abs(y - 7)) in (7, 6, 3, 0)),
    "nested-rings": drawn(21, 21, lambda x, y: max(abs(x - 10), abs(y - 10)) % 3 != 1),
    # Shapes touching at corners only, and along an edge.
    "corner-touch": """
        ##....
        ##....
        ..##..
        ..##..
        ....##
        ....##
    """,
    "checker": drawn(9, 9, lambda x, y: (x + y) % 2 == 0),
    "edge-touch": """
        ###...
        ###...
        ######
        ...###
        ...###
    """,
    "diagonal-hole-corners": """
        #####
        #.#.#
        ##.##
        #.#.#
        #####
    """,
    # Thin shapes: lines one cell wide, a single cell, a spiral.
    "lines": """
        #.#.####
        #.#.....
        #.#.####
    """,
    "single": "#",
    "spiral": drawn(11, 11, lambda x, y: [
        "###########",
        "..........#",
        "########..#",
        "#......#..#",
        "#.####.#..#",
        "#.#..#.#..#",
        "#.#....#..#",
        "#.######..#",
        "#.........#",
        "###########",
        "...........",
    ][y][x] == "#"),
    # The largest mask, full of islands with holes.
    "islands": drawn(48, 48, lambda x, y: (x % 8 in (1, 2, 3, 5) and y % 7 in (1, 2, 4))
                     or (x % 8 == 4 and y % 7 in (1, 4)) or (y % 7 == 3 and x % 8 in (1, 5))),
    "full": drawn(12, 9, lambda x, y: True),
}

for name, rows in MASKS.items():
    (CORPUS / (name + ".bin")).write_bytes(seed(rows))
