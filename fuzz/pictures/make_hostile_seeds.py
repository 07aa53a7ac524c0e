#!/usr/bin/env python3
"""Writes the hostile pictures into the picture fuzz corpus: Targa headers
claiming tens to hundreds of millions of pixels over a few bytes, a PICT
of 37 x 23 pixels whose pixel map claims 16384 rows, and PSD and PSB headers
claiming 30000 x 30000 and 65535 x 65535 pixels. The first byte of each seed
picks the file's extension in the fuzz target (1 Targa, 2 PICT; PSD files are
recognised by their signature, 0).

Run from the repository's root: fuzz/pictures/make_hostile_seeds.py
"""
import struct
from pathlib import Path

CORPUS = Path("tests/data/pictures")
TGA, PICT, BY_SIGNATURE = 1, 2, 0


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


def psd(version, side):
    sections = struct.pack(">II", 0, 0) + (struct.pack(">Q", 0) if version == 2 else
                                           struct.pack(">I", 0))
    return (b"8BPS" + struct.pack(">H", version) + bytes(6) +
            struct.pack(">HIIHH", 3, side, side, 8, 3) + sections + struct.pack(">H", 0) +
            bytes(1000))


SEEDS = {
    "hostile-rle-224mp.tga": (TGA, targa(10, 6939, 32256, 24, 0, 37)),
    "hostile-raw-40mp.tga": (TGA, targa(2, 8000, 5000, 24, 0, 19)),
    "hostile-grey-134mp.tga": (TGA, targa(3, 16384, 8192, 8, 0, 60)),
    "hostile-rle-grey-66mp.tga": (TGA, targa(11, 65535, 1000, 8, 0, 44)),
    "hostile-mapped-120mp.tga": (TGA, targa(1, 12000, 10000, 8, 2, 80)),
    "hostile-rle-mapped-224mp.tga": (TGA, targa(9, 14000, 16000, 8, 20, 117)),
    "hostile-pixel-map.pct": (PICT, pict_with_lying_pixel_map()),
    "hostile-30000.psd": (BY_SIGNATURE, psd(1, 30000)),
    "hostile-65535.psb": (BY_SIGNATURE, psd(2, 65535)),
}

for name, (extension, data) in SEEDS.items():
    (CORPUS / (name + ".seed")).write_bytes(bytes([extension]) + data)
