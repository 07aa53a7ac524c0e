#!/usr/bin/env python3
"""Writes the hostile pictures into the picture fuzz corpus: Targa headers
claiming tens to hundreds of millions of pixels over a few bytes, and a PICT
of 37 x 23 pixels whose pixel map claims 16384 rows. The first byte of each
seed picks the file's extension in the fuzz target (1 Targa, 2 PICT).

Run from the repository's root: fuzz/pictures/make_hostile_seeds.py
"""
import struct
from pathlib import Path

CORPUS = Path("tests/data/pictures")
TGA, PICT = 1, 2


def targa(kind, width, height, bits, map_entries, size):
    header = struct.pack("<BBBHHBHHHHBB", 0, 1 if map_entries else 0, kind, 0, map_entries,
                         24 if map_entries else 0, 0, 0, width, height, bits, 0x20)
    data = header + b"\x40" * (map_entries * 3)
    return (data + b"\x7f" * size)[:size]


def pict_with_lying_pixel_map():
    def rect(top, left, bottom, right):
        return struct.pack(">hhhh", top, left, bottom, right)
    d = bytearray(512)
    d += struct.pack(">H", 0) + rect(0, 0, 23, 37)
    d += struct.pack(">HH", 0x0011, 0x02FF)
    d += struct.pack(">HHHII", 0x0C00, 0xFFFE, 0, 0x00480000, 0x00480000) + rect(0, 0, 23, 37)
    d += struct.pack(">I", 0)
    d += struct.pack(">HH", 0x0001, 10) + rect(0, 0, 23, 37)
    d += struct.pack(">HIH", 0x009A, 0xFF, 0x8000 | 148) + rect(0, 0, 16384, 37)
    d += struct.pack(">HHIIIHHHHIII", 0, 4, 0, 0x00480000, 0x00480000, 16, 32, 3, 8, 0, 0, 0)
    d += rect(0, 0, 16384, 37) + rect(0, 0, 23, 37) + struct.pack(">H", 0x40)
    while len(d) < 937:
        d += b"\x04\xf7\x00\xf7\x00"
    return bytes(d[:937])


SEEDS = {
    "hostile-rle-224mp.tga": (TGA, targa(10, 6939, 32256, 24, 0, 37)),
    "hostile-raw-40mp.tga": (TGA, targa(2, 8000, 5000, 24, 0, 19)),
    "hostile-grey-134mp.tga": (TGA, targa(3, 16384, 8192, 8, 0, 60)),
    "hostile-rle-grey-66mp.tga": (TGA, targa(11, 65535, 1000, 8, 0, 44)),
    "hostile-mapped-120mp.tga": (TGA, targa(1, 12000, 10000, 8, 2, 80)),
    "hostile-rle-mapped-224mp.tga": (TGA, targa(9, 14000, 16000, 8, 20, 117)),
    "hostile-pixel-map.pct": (PICT, pict_with_lying_pixel_map()),
}

for name, (extension, data) in SEEDS.items():
    (CORPUS / (name + ".seed")).write_bytes(bytes([extension]) + data)
