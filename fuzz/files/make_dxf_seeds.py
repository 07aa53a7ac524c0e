#!/usr/bin/env python3
"""Writes hand-made DXF files into the DXF fuzz corpus: every entity kind the
reader takes, with and without thickness, blocks and inserts (nested, in
rows and columns, defined later, never defined), polyface and polygon meshes,
layers and colours for every grouping, a file with a header section and CR LF
line ends, and one of a later version whose subclass markers the reader
refuses. The files made by the program's own writer sit beside them.

Run from the repository's root: fuzz/files/make_dxf_seeds.py
"""
from pathlib import Path

CORPUS = Path("tests/data/files/dxf")


def groups(*pairs):
    return "".join("%3d\n%s\n" % (code, value) for code, value in pairs)


def entity(kind, layer="0", *pairs):
    return groups((0, kind), (8, layer), *pairs)


def point(n, x, y, z):
    return [(10 + n, x), (20 + n, y), (30 + n, z)]


def section(name, body):
    return groups((0, "SECTION"), (2, name)) + body + groups((0, "ENDSEC"))


def dxf(*sections):
    return "".join(sections) + groups((0, "EOF"))


def face(layer, *corners, colour=None):
    pairs = [] if colour is None else [(62, colour)]
    for n, c in enumerate(corners):
        pairs += point(n, *c)
    return entity("3DFACE", layer, *pairs)


def polyline(layer, flags, vertices, *header, vertex_flags=0, faces=()):
    body = entity("POLYLINE", layer, (66, 1), (70, flags), *header)
    for v in vertices:
        body += entity("VERTEX", layer, *point(0, *v), (70, vertex_flags))
    for f in faces:
        pairs = [(70, 128)] + [(71 + i, n) for i, n in enumerate(f)]
        body += entity("VERTEX", layer, *point(0, 0, 0, 0), *pairs)
    return body + entity("SEQEND", layer)


SEEDS = {
    "hand-3dface.dxf": dxf(section("ENTITIES",
        face("0", (0, 0, 0), (10, 0, 0), (10, 10, 0), (10, 10, 0))
        + face("0", (0, 0, 0), (10, 10, 0), (0, 10, 0), (0, 10, 0))
        + face("0", (0, 0, 5), (10, 0, 5), (10, 10, 5), (0, 10, 5), colour=1))),
    "hand-polyface.dxf": dxf(section("ENTITIES",
        polyline("MESH", 64,
                 [(0, 0, 0), (10, 0, 0), (10, 10, 0), (0, 10, 0), (5, 5, 8)],
                 (71, 5), (72, 5), vertex_flags=192,
                 faces=[(1, 2, 3, 4), (1, 2, 5), (2, -3, 5), (3, 4, -5), (-4, 1, 5)]))),
    "hand-polygon-mesh.dxf": dxf(section("ENTITIES",
        polyline("GRID", 16, [(x * 10, y * 10, (x * y) % 3) for x in range(3) for y in range(4)],
                 (71, 3), (72, 4), vertex_flags=64)
        + polyline("TUBE", 49, [(x * 10, y * 10, x) for x in range(3) for y in range(3)],
                   (71, 3), (72, 3), vertex_flags=64)
        + polyline("SHORT", 16, [(0, 0, 0), (1, 0, 0)], (71, 2), (72, 2), vertex_flags=64))),
    "hand-polyline-3d.dxf": dxf(section("ENTITIES",
        polyline("PATH", 8, [(0, 0, 0), (10, 0, 5), (10, 10, 10)], vertex_flags=32)
        + polyline("LOOP", 9, [(0, 0, 0), (10, 0, 0), (5, 8, 3)], (39, 4), vertex_flags=32))),
    "hand-polyline-2d.dxf": dxf(section("ENTITIES",
        polyline("WALL", 1, [(0, 0, 0), (20, 0, 0), (20, 10, 0)],
                 *point(0, 0, 0, 3), (39, 12), (210, 0), (220, -1), (230, 0))
        + polyline("FIT", 2, [(0, 0, 0), (5, 5, 0)], (39, 2), vertex_flags=1)
        + polyline("SPLINE", 4, [(0, 0, 0), (5, 5, 0), (9, 0, 0)], (39, 2), vertex_flags=16)
        + polyline("ODD", 128, [(0, 0, 0)]))),
    "hand-line.dxf": dxf(section("ENTITIES",
        entity("LINE", "FLAT", *point(0, 0, 0, 0), *point(1, 10, 0, 0))
        + entity("LINE", "POST", (39, 30), (38, 2), *point(0, 0, 0, 0), *point(1, 0, 10, 0))
        + entity("LINE", "BACK", (39, -5), *point(0, 1, 1, 1), *point(1, 1, 1, 1)))),
    "hand-point.dxf": dxf(section("ENTITIES",
        entity("POINT", "0", *point(0, 1, 2, 3))
        + entity("POINT", "0", (39, 5), *point(0, 4, 5, 6)))),
    "hand-circle-arc.dxf": dxf(section("ENTITIES",
        entity("CIRCLE", "DISC", (39, 10), (40, 25), *point(0, 0, 0, 0))
        + entity("CIRCLE", "DOWN", (39, 3), (40, 5), *point(0, 5, 5, 0), (210, 0), (220, 0), (230, -1))
        + entity("ARC", "BEND", (39, 6), (40, 30), (50, 350), (51, 20), *point(0, 0, 0, 0))
        + entity("ARC", "TINY", (39, 1), (40, 1), (50, 10), (51, 10.5), *point(0, 0, 0, 0)))),
    "hand-trace-solid.dxf": dxf(section("ENTITIES",
        entity("TRACE", "T", *point(0, 0, 0, 0), *point(1, 10, 0, 0), *point(2, 0, 2, 0),
               *point(3, 10, 2, 0))
        + entity("SOLID", "S", (39, 4), (38, 1), *point(0, 0, 0, 0), *point(1, 10, 0, 0),
                 *point(2, 0, 10, 0), *point(3, 0, 10, 0))
        + entity("SOLID", "N", (210, 0.01), (220, 0.01), (230, 1), *point(0, 0, 0, 0),
                 *point(1, 5, 0, 0), *point(2, 0, 5, 0), *point(3, 5, 5, 0)))),
    "hand-blocks.dxf": dxf(
        section("BLOCKS",
            groups((0, "BLOCK"), (8, "0"), (2, "LEG"), (70, 0), *point(0, 0, 0, 0))
            + entity("LINE", "0", (39, 40), *point(0, 0, 0, 0), *point(1, 2, 0, 0))
            + groups((0, "ENDBLK"))
            + groups((0, "BLOCK"), (8, "0"), (2, "TABLE"), (70, 0), *point(0, 5, 5, 0))
            + face("0", (0, 0, 40), (50, 0, 40), (50, 30, 40), (0, 30, 40))
            + entity("INSERT", "0", (2, "LEG"), *point(0, 0, 0, 0))
            + entity("INSERT", "0", (2, "LEG"), *point(0, 48, 28, 0))
            + entity("INSERT", "0", (2, "LATER"), *point(0, 25, 15, 0))
            + groups((0, "ENDBLK"))
            + groups((0, "BLOCK"), (8, "0"), (2, "LATER"), (70, 0), *point(0, 0, 0, 0))
            + entity("POINT", "0", (39, 1), *point(0, 0, 0, 0))
            + groups((0, "ENDBLK"))),
        section("ENTITIES",
            entity("INSERT", "ROOM", (2, "TABLE"), *point(0, 100, 100, 0), (41, 1), (42, 2),
                   (43, 0.5), (50, 30), (70, 3), (71, 2), (44, 60), (45, 40))
            + entity("INSERT", "ROOM", (2, "LEG"), *point(0, 0, 0, 0), (210, 1), (220, 0), (230, 0))
            + entity("INSERT", "ROOM", (2, "NOWHERE"), *point(0, 0, 0, 0))
            + face("ROOM", (0, 0, 0), (300, 0, 0), (300, 300, 0), (0, 300, 0)))),
    "hand-layers-colours.dxf": dxf(section("ENTITIES",
        face("A", (0, 0, 0), (1, 0, 0), (1, 1, 0), colour=1)
        + face("B", (0, 0, 1), (1, 0, 1), (1, 1, 1), colour=2)
        + face("A", (0, 0, 2), (1, 0, 2), (1, 1, 2), colour=2)
        + face("C", (0, 0, 3), (1, 0, 3), (1, 1, 3))
        + face("B", (0, 0, 4), (1, 0, 4), (1, 1, 4), colour=1)
        + face("A-LAYER-WITH-A-VERY-LONG-NAME", (0, 0, 5), (1, 0, 5), (1, 1, 5), colour=0))),
    "hand-header-crlf.dxf": (groups((999, "a header, tables and CR LF line ends"))
        + section("HEADER", groups((9, "$ACADVER"), (1, "AC1009"), (9, "$EXTMIN"),
                                   *point(0, 0, 0, 0)))
        + section("TABLES", groups((0, "TABLE"), (2, "LAYER"), (70, 1), (0, "LAYER"), (2, "0"),
                                   (70, 0), (62, 7), (6, "CONTINUOUS"), (0, "ENDTAB")))
        + section("ENTITIES", face("0", (0, 0, 0), (1, 0, 0), (1, 1, 0))
                  + groups((999, "a comment between entities"))
                  + face("0", (0, 0, 0), (1, 1, 0), (0, 1, 0)))
        + groups((0, "EOF"))).replace("\n", "\r\n"),
    "hand-later-version.dxf": dxf(
        section("HEADER", groups((9, "$ACADVER"), (1, "AC1015"))),
        section("ENTITIES", groups((0, "3DFACE"), (5, "2A"), (100, "AcDbEntity"), (8, "0"),
                                   (100, "AcDbFace"), *point(0, 0, 0, 0), *point(1, 1, 0, 0),
                                   *point(2, 1, 1, 0), *point(3, 1, 1, 0)))),
    "hand-no-entities.dxf": dxf(section("BLOCKS", "")),
    "hand-unended.dxf": groups((0, "SECTION"), (2, "ENTITIES"))
        + face("0", (0, 0, 0), (1, 0, 0), (1, 1, 0)),
}

for name, text in SEEDS.items():
    (CORPUS / name).write_bytes(text.encode("ascii"))
