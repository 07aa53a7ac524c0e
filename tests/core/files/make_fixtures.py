#!/usr/bin/env python3
"""Writes the object and staging file fixtures of tests/core/files, byte by byte,
from the layout of the formats, into tests/data/files (which also seeds the
file readers' fuzz targets, so it holds only the files). The files are
committed, and the tests read them."""

import os
import struct


def be16(v):
    return struct.pack('>H', v & 0xffff)


def be32(v):
    return struct.pack('>I', v & 0xffffffff)


def fr(x):
    # Fixture values are exact in 16.16 fixed point.
    assert x * 65536 == int(x * 65536), x
    return struct.pack('>i', int(x * 65536))


def vec(x, y, z):
    return fr(x) + fr(y) + fr(z)


IDENTITY = vec(1, 0, 0) + vec(0, 1, 0) + vec(0, 0, 1)


def name18(text):
    b = text.encode()
    assert len(b) <= 17
    return b + b'\0' * (18 - len(b))


def counted(text):
    b = text.encode()
    out = bytes([len(b)]) + b
    if len(b) % 2 == 0:
        out += b'\0'
    return out


def chunk(cid, body):
    out = cid.encode() + be32(len(body)) + body
    if len(body) % 2:
        out += b'\0'
    return out


def string_chunk(cid, fixed, text):
    """A chunk whose body ends in a counted string: the length counts the
    string's length byte and text; its pad byte is the chunk's pad."""
    b = text.encode()
    return cid.encode() + be32(len(fixed) + 1 + len(b)) + fixed + counted(text)


def form(ftype, body):
    return b'FORM' + be32(4 + len(body)) + ftype.encode() + body


OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'data', 'files')


def write(name, data):
    with open(os.path.join(OUT, name), 'wb') as f:
        f.write(data)


def stdt(kind, extra, data):
    return chunk('STDT', be16(kind) + be16(extra) + data)


def brush_body(usage, flags, origin, size, word, maxseq, subgroup, tacking, label, mix, frm, to):
    return (be16(usage) + be16(flags) + vec(*origin) + IDENTITY + vec(*size) + be16(word) +
            be16(maxseq) + name18(subgroup) + name18(tacking) + name18(label) + fr(mix) + fr(frm) +
            fr(to))


def texture_body(flags, origin, size, params, kinds, sub, tack, label, mix):
    return (be16(flags) + vec(*origin) + IDENTITY + vec(*size) + b''.join(fr(p) for p in params) +
            bytes(kinds) + name18(sub) + name18(tack) + name18(label) + fr(mix))


def colours(n, rgb):
    body = be16(n) + bytes(rgb) * n
    return body


# --- cube.qob: every chunk of the current format, in the writer's order -----

def cube():
    props_block = (bytes([0, 1, 2, 3, 4, 0, 1, 7]) + be16(1) + be16(0) + vec(255, 128, 0) +
                   fr(50) + bytes([0, 255, 128, 64, 0, 16, 32, 48, 0, 1, 2, 3, 0, 255, 255, 255]))
    brush_state = brush_body(1, 2, (1, 2, 3), (10, 20, 30), 255, 3, 'TOP', 'OPEN', 'LABEL',
                             0.5, 1, 2)
    state = chunk('STND',
                  chunk('STID', name18('OPEN') + be16(0x19)) +
                  stdt(101, 0x01, vec(0, 0, 0) + IDENTITY) +
                  stdt(108, 0x08, props_block) +
                  stdt(109, 0x10, b'wood.tga\0\0') +
                  stdt(112, 0x10, brush_state))
    params = [i * 0.5 for i in range(16)]
    desc = (chunk('NAME', name18('CUBE')) +
            chunk('SHP2', be16(2) + be16(1)) +
            chunk('POSI', vec(10, 20, 30)) +
            chunk('AXIS', IDENTITY) +
            chunk('SIZE', vec(32, 32, 32)) +
            chunk('ANID', be32(7) + vec(1, 2, 3) + IDENTITY + vec(4, 5, 6)) +
            state +
            chunk('BBOX', vec(-32, -32, -32) + vec(32, 32, 32)) +
            chunk('PNTS', be16(4) + vec(0, 0, 0) + vec(10, 0, 0) + vec(0, 10, 0) + vec(0, 0, 10)) +
            chunk('EDGE', be16(6) + b''.join(be16(a) + be16(b) for a, b in
                                             [(0, 1), (1, 2), (2, 0), (0, 3), (1, 3), (2, 3)])) +
            chunk('EFLG', be16(6) + bytes([0x0f, 0x8f, 0x0f, 0x0f, 0x4f, 0x0f])) +
            chunk('FACE', be16(4) + b''.join(be16(e) for e in
                                             [0, 1, 2, 0, 4, 3, 1, 5, 4, 2, 3, 5])) +
            chunk('PAR2', be16(3) + be16(1) + fr(2.5)) +
            string_chunk('PTFN', b'', 'spark.qob') +
            string_chunk('FGR3', be16(2) + name18('TOP') + be16(0) + be16(1) + be16(5) + be16(6) +
                         fr(10), 'grp') +
            chunk('BBSG', name18('BIG')) +
            chunk('SBSG', name18('SMALL')) +
            chunk('INT1', vec(255, 128, 0)) +
            chunk('FOGL', fr(50)) +
            chunk('COLR', bytes([0, 255, 128, 64])) +
            chunk('REFL', bytes([0, 16, 32, 48])) +
            chunk('TRAN', bytes([0, 1, 2, 3])) +
            chunk('SPC1', bytes([0, 255, 255, 255])) +
            string_chunk('BRS5', brush_state, 'wood.tga') +
            string_chunk('TXT4', texture_body(1, (0, 0, 5), (8, 8, 8), params, range(16), '', '',
                                              'TEX', 1), 'marble.qtx') +
            chunk('CLST', colours(4, [255, 0, 0])) +
            chunk('RLST', colours(4, [0, 255, 0])) +
            chunk('TLST', colours(4, [0, 0, 255])) +
            chunk('PRP2', bytes([0, 1, 2, 3, 4, 0, 1, 7])) +
            chunk('BLB2', fr(1.5) + fr(0.25) + be16(12)) +
            chunk('JRNT', be16(1) + fr(1) + fr(2) + fr(3) + fr(4)))
    knot0 = vec(0, 0, 0) + IDENTITY + fr(1) + fr(20) + fr(3) + be16(0) + be16(1) + be16(4) + be16(0)
    knot1 = vec(20, 0, 0) + IDENTITY + fr(4) + fr(0) + fr(6) + be16(0) + be16(0) + be16(2) + be16(9)
    child = (chunk('NAME', name18('PATH')) +
             chunk('SHP2', be16(2) + be16(0)) +
             chunk('POSI', vec(0, 0, 0)) +
             chunk('AXIS', IDENTITY) +
             chunk('SIZE', vec(32, 32, 32)) +
             chunk('PTH2', be16(2) + knot0 + knot1) +
             chunk('BBOX', vec(0, 0, 0) + vec(20, 0, 0)) +
             chunk('COLR', bytes([0, 255, 255, 255])) +
             chunk('REFL', bytes([0, 0, 0, 0])) +
             chunk('TRAN', bytes([0, 0, 0, 0])) +
             chunk('SPC1', bytes([0, 0, 0, 0])) +
             chunk('PRP2', bytes([0, 0, 0, 0, 0, 0, 1, 0])))
    tree = chunk('DESC', desc) + chunk('DESC', child) + chunk('TOBJ', b'') + chunk('TOBJ', b'')
    return form('TDDD', chunk('OBJ ', tree))


# --- subgroups.qob: subgroups of every kind the writer writes ----------------
# FGR3 with no string, with a string of odd length (its length byte and text
# are even: no pad) and of even length (the string's pad byte is the chunk's
# pad), and one with an empty string.

def placement(name, corner):
    """NAME to BBOX of a plain object at the origin, as the writer writes them."""
    return (chunk('NAME', name18(name)) +
            chunk('SHP2', be16(2) + be16(0)) +
            chunk('POSI', vec(0, 0, 0)) +
            chunk('AXIS', IDENTITY) +
            chunk('SIZE', vec(32, 32, 32)) +
            chunk('BBOX', vec(0, 0, 0) + vec(*corner)))


def subgroups():
    def fgr3(n_faces, name, faces, words, value, text=None):
        fixed = be16(n_faces) + name18(name) + b''.join(be16(f) for f in faces) + \
            be16(words[0]) + be16(words[1]) + fr(value)
        return chunk('FGR3', fixed) if text is None else string_chunk('FGR3', fixed, text)
    desc = (placement('GROUPS', (10, 10, 0)) +
            chunk('PNTS', be16(3) + vec(0, 0, 0) + vec(10, 0, 0) + vec(0, 10, 0)) +
            chunk('EDGE', be16(3) + be16(0) + be16(1) + be16(1) + be16(2) + be16(2) + be16(0)) +
            chunk('FACE', be16(3) + be16(0) + be16(1) + be16(2) + be16(0) + be16(1) + be16(2) +
                  be16(0) + be16(1) + be16(2)) +
            fgr3(0, 'NONE', [], (0, 0), 10) +
            fgr3(2, 'ODD', [2, 0], (1, 2), 0.5, 'abc') +
            fgr3(1, 'EVEN', [1], (65535, 0), -2, 'ab') +
            fgr3(3, 'EMPTY', [0, 1, 2], (3, 4), 10, '') +
            chunk('COLR', bytes([0, 255, 255, 255])) +
            chunk('REFL', bytes(4)) +
            chunk('TRAN', bytes(4)) +
            chunk('SPC1', bytes(4)) +
            chunk('CLST', colours(3, [255, 255, 255])) +
            chunk('RLST', colours(3, [0, 0, 0])) +
            chunk('TLST', colours(3, [0, 0, 0])) +
            chunk('PRP2', bytes([0, 0, 0, 0, 0, 0, 1, 0])))
    return form('TDDD', chunk('OBJ ', chunk('DESC', desc) + chunk('TOBJ', b'')))


# --- forms.frm: an object with forms data, as the writer writes it ---------

def forms():
    P, S, K = 4, 3, 1
    formers = []
    for line, (u, v) in enumerate([(-50, 0), (50, 0), (0, -50), (0, 50)]):
        for s in range(S):
            depth = 40 - 40 * s
            if line < 2:
                formers.append(vec(u, 0, depth))
            else:
                formers.append(vec(0, v, depth))
    section = [vec(0, -10, 0), vec(10, 0, 0), vec(0, 10, 0), vec(-10, 0, 0)]
    for2 = (be16(P) + be16(S) + be16(1) + be16(K) + IDENTITY + vec(0, 0, 0) +
            b''.join(formers) + b''.join(section) + be16(0))
    faces = 2 * (S - 1) * P
    desc = (placement('FORMS', (0, 0, 0)) +
            chunk('FOR2', for2) +
            chunk('COLR', bytes([0, 255, 255, 255])) +
            chunk('REFL', bytes(4)) +
            chunk('TRAN', bytes(4)) +
            chunk('SPC1', bytes(4)) +
            chunk('CLST', colours(faces, [255, 255, 255])) +
            chunk('RLST', colours(faces, [0, 0, 0])) +
            chunk('TLST', colours(faces, [0, 0, 0])) +
            chunk('PRP2', bytes([0, 0, 0, 0, 0, 0, 1, 0])))
    return form('TDDD', chunk('OBJ ', chunk('DESC', desc) + chunk('TOBJ', b'')))


# --- legacy.qob: every older chunk that the reader converts ----------------

def legacy():
    old_knot0 = vec(0, 0, 0) + IDENTITY + fr(1) + fr(5) + fr(1)
    old_knot1 = vec(5, 0, 0) + IDENTITY + fr(1) + fr(0) + fr(1)
    brush_full = brush_body(7, 8, (1, 1, 1), (2, 2, 2), 9, 4, 'SUB', 'TACK', '', 0.5, 3, 4)
    tex_full = texture_body(3, (0, 0, 0), (1, 1, 1), [1.0] * 16, [2] * 16, 'S1', 'S2', '', 0.5)
    old_brush_state = brush_full[:104]
    old_tex_state = tex_full[:2] + b'\0\0' + tex_full[2:178]
    state = chunk('STND',
                  chunk('STID', name18('OLD') + be16(0)) +
                  stdt(108, 0, bytes(8) + be16(0) + be16(0) + vec(1, 2, 3) + fr(0) + bytes(16)) +
                  stdt(109, 0, b'b.tga\0') +
                  stdt(110, 0, old_brush_state) +
                  stdt(109, 0, b't.qtx\0') +
                  stdt(111, 0, old_tex_state))
    desc = (chunk('NAME', name18('old one')) +
            chunk('PRP1', bytes([0, 1, 2, 3, 4, 2, 6, 7])) +
            chunk('SHAP', be16(2) + be16(0x0a)) +
            chunk('PTHD', be16(2) + old_knot0 + old_knot1) +
            chunk('PNTS', be16(3) + vec(0, 0, 0) + vec(1, 0, 0) + vec(0, 1, 0)) +
            chunk('EDGE', be16(3) + be16(0) + be16(1) + be16(1) + be16(2) + be16(2) + be16(0)) +
            chunk('FACE', be16(1) + be16(0) + be16(1) + be16(2)) +
            chunk('FGRP', be16(1) + name18('G1') + be16(0)) +
            string_chunk('FGR2', be16(1) + name18('G2') + be16(0) + be16(3) + fr(2.5), 'txt') +
            string_chunk('BRS1', brush_full[:64], 'one.tga') +
            string_chunk('BRS2', brush_full[:68], 'two.tga') +
            string_chunk('BRS3', brush_full[:86], 'three.tga') +
            string_chunk('BRS4', brush_full[:104], 'four.tga') +
            string_chunk('TXT1', tex_full[:142], 'wood.DLL') +
            string_chunk('TXT2', tex_full[:160], 'a.dll') +
            string_chunk('TXT3', tex_full[:178], 'b.Dll') +
            chunk('PART', be16(4) + fr(1.5)) +
            chunk('INTS', fr(100)) +
            chunk('SPEC', bytes([200, 77])) +
            chunk('MTTR', bytes([3, 0])) +
            chunk('BLOB', fr(2) + fr(0.5) + be16(9)) +
            state +
            chunk('XTRA', b'unknown chunks are stepped over'))
    desc2 = (chunk('NAME', name18('OLDER')) +
             chunk('PRP0', bytes([9, 5, 1, 0, 1, 1])) +
             chunk('MTTR', bytes([4, 42])) +
             chunk('COLR', bytes([0, 10, 20, 30])))
    desc3 = chunk('NAME', name18('FORMOLD')) + chunk('FORD', ford())
    tree = (chunk('OBJ ', chunk('DESC', desc) + chunk('TOBJ', b'')) +
            chunk('JUNK', b'skipped') +
            chunk('OBJ ', chunk('DESC', desc2) + chunk('TOBJ', b'')) +
            chunk('OBJ ', chunk('DESC', desc3) + chunk('TOBJ', b'')))
    return form('TDDD', tree)


def ford():
    P, S = 4, 3
    section = [vec(0, -10, 0), vec(10, 0, 0), vec(0, 10, 0), vec(-10, 0, 0)]
    formers = []
    for line, (u, v) in enumerate([(-50, 0), (50, 0), (0, -50), (0, 50)]):
        for s in range(S):
            depth = 40 - 40 * s
            formers.append(vec(u, 0, depth) if line < 2 else vec(0, v, depth))
    # Symmetry word with type bits set: older blocks are always of type 0.
    return (be16(P) + be16(S) + be16(1 | 4) + be16(77) + IDENTITY + vec(0, 0, 0) +
            b''.join(section) + b''.join(formers))


# --- Damaged files, one per error --------------------------------------------

def simple_desc(extra=b'', name='X'):
    return chunk('NAME', name18(name)) + extra


def one_object(desc_body):
    return form('TDDD', chunk('OBJ ', chunk('DESC', desc_body) + chunk('TOBJ', b'')))


def damaged():
    files = {
        'empty.qob': form('TDDD', b''),
        'not_iff.qob': b'GIF89a\x01\x00\x01\x00\x00\x00\x00;',
        'wrong_type.qob': form('ILBM', chunk('BMHD', bytes(20))),
        'bad_size.qob': one_object(simple_desc(chunk('POSI', vec(1, 2, 3)[:8]))),
        'tobj_first.qob': form('TDDD', chunk('OBJ ', chunk('TOBJ', b''))),
        'extr.qob': form('TDDD', chunk('OBJ ', chunk('EXTR', counted('other.qob')))),
        'state_mismatch.qob': one_object(simple_desc(
            chunk('PNTS', be16(2) + vec(0, 0, 0) + vec(1, 1, 1)) +
            chunk('STND', chunk('STID', name18('S') + be16(2)) +
                  stdt(102, 2, vec(0, 0, 0) + vec(1, 1, 1) + vec(2, 2, 2))))),
        # Not damaged: a points block without the points loads with no points.
        'state_unbacked.qob': one_object(simple_desc(
            chunk('STND', chunk('STID', name18('S') + be16(2)) +
                  stdt(102, 2, vec(0, 0, 0) + vec(1, 1, 1))))),
        'bad_forms.qob': one_object(simple_desc(
            chunk('FOR2', be16(4) + be16(3) + be16(6) + be16(1) + IDENTITY + vec(0, 0, 0) +
                  bytes(12 * (4 + 4 * 3)) + be16(0)))),
        'overrun.qob': form('TDDD', chunk('OBJ ', b'DESC' + be32(10) + chunk('NAME', name18('X')))),
        'subgroup_too_big.qob': one_object(simple_desc(
            chunk('FACE', be16(1) + be16(0) + be16(1) + be16(2)) +
            chunk('FGRP', be16(2) + name18('G') + be16(0) + be16(0)))),
    }
    for name, data in files.items():
        write(name, data)


# --- Staging files -------------------------------------------------------------

def bar(cid, type_word, start, end, body):
    return chunk(cid, be16(type_word) + be16(start) + be16(end) + body)


def bar_string(cid, type_word, start, end, fixed, text):
    """A bar ending in a counted string, its length back-patched as the sum of
    the even sizes written: the string's pad byte is counted when it has one."""
    return chunk(cid, be16(type_word) + be16(start) + be16(end) + fixed + counted(text))


def bar_string_unpadded(cid, type_word, start, end, fixed, text):
    """The same bar with a length that counts the string's length byte and
    text only; the string's pad byte is then the chunk's pad."""
    return string_chunk(cid, be16(type_word) + be16(start) + be16(end) + fixed, text)


def globals_body():
    backdrop = b'back.tga'.ljust(256, b'\0')
    return (be32(2) + fr(0.5) + be32(3) + vec(10, 20, 30) + vec(40, 50, 60) + vec(70, 80, 90) +
            vec(1, 2, 3) + vec(4, 5, 6) + vec(-10, 100, 500) + be32(4) + backdrop +
            vec(0.25, 3, 0.125) + be32(5) + be32(6))


def sobj(name, flags, layer, bars):
    return chunk('SOBJ', chunk('NAME', name18(name)) + chunk('STGF', be16(flags)) +
                 chunk('LYR0', be16(layer)) + b''.join(bars))


def project(bar_string):
    camera = sobj('CAMERA', 0, 0, [
        bar('CAMR', 0x1900, 1, 30, vec(1, 0, 0.25) + be32(0)),
        bar('POS2', 0x0100, 1, 1, vec(160, -320, 160) + fr(1) + fr(1)),
        bar('ALN2', 0x0100, 1, 1, vec(-24, 0, 26.5) + fr(1) + fr(1)),
        bar_string('TALN', 0x0000, 10, 20, fr(15) + fr(30), 'CUBE'),
        bar('OSZ2', 0x0100, 1, 1, vec(320, 640, 233.5) + fr(1) + fr(1)),
    ])
    glob = sobj('GLOBALS', 0, 0, [
        bar_string('GLB4', 0x0000, 1, 30, globals_body(), 'stars.tga'),
        bar('OSZ2', 0x0000, 1, 1, vec(100, 100, 100) + fr(1) + fr(1)),
    ])
    cube = sobj('CUBE', 0x0100, 2, [
        bar_string('FIL3', 0x0200, 1, 30, fr(2) + fr(0.5) + fr(1) + fr(1) + name18('OPEN'),
                   'cube.qob'),
        bar_string('PTH2', 0x0100, 1, 10, be32(5) + fr(2) + be32(6) + fr(3), 'PATH'),
        bar('PALN', 0x0100, 1, 10, b''),
        bar_string('ASSC', 0x0000, 5, 6, b'', 'PATH'),
        bar_string('SPFX', 0x0300, 1, 30, b'', 'shred.qfx'),
        bar_string('S2FX', 0x0000, 2, 3, b'', 'flare.qfx'),
        bar_string('S3FX', 0x0000, 4, 5, b'', 'xy.QFX'),
        bar_string('S4FX', 0x0000, 6, 7, b'', 'y.qfx'),
    ])
    light = sobj('LAMP', 0x8000, 1, [
        bar('LIT2', 0x0100, 1, 30, vec(255, 200, 100) + be32(1)),
    ])
    axis = sobj('AXIS', 0x4000, 0, [bar('AXIS', 0, 1, 30, b'')])
    body = (chunk('MAXF', be16(30)) + chunk('LOOP', be16(1)) + camera + glob + cube + light +
            axis)
    return form('QSTG', body)


def staging():
    # Strings of odd and even length; the same project with the lengths that
    # count no pad byte reads the same.
    write('project.qst', project(bar_string))
    write('unpadded.qst', project(bar_string_unpadded))

    # Effect bars with parameter data: a block of the module's own bytes.
    fx = sobj('FX', 0, 0, [
        chunk('SPFX', be16(0x0200) + be16(1) + be16(2) + counted('p.qfx') +
              bytes([1, 2, 3, 4, 5, 6, 7, 8])),
    ])
    write('effects.qst', form('QSTG', chunk('MAXF', be16(2)) + chunk('LOOP', be16(0)) + fx))

    # Older bar ids.
    old = sobj('OLD', 0x0a05, 0, [
        bar_string_unpadded('FILE', 0x0000, 1, 5, fr(2) + fr(3) + bytes(4), 'a.qob'),
        bar_string_unpadded('FIL2', 0x0000, 6, 9, fr(2) + fr(3) + bytes(4) + name18('ST'), 'b.qob'),
        bar('POSN', 0x0000, 1, 1, vec(1, 2, 3)),
        bar('ALGN', 0x0000, 1, 1, vec(4, 5, 6)),
        bar('OSIZ', 0x0000, 1, 1, vec(7, 8, 9)),
        bar('LITE', 0x0000, 1, 9, vec(1, 1, 1) + be32(2)),
        bar_string_unpadded('PATH', 0x0000, 1, 9, b'', 'TRACK'),
        bar_string_unpadded('SPFX', 0x0000, 1, 9, b'', 'shred.dll'),
        bar_string_unpadded('S3FX', 0x0000, 1, 9, b'', 'x.DLL'),
        chunk('S2FX', be16(0) + be16(1) + be16(2) + counted('ab.dll') + bytes([9, 8, 7])),
    ])
    globals_old = sobj('GLOBALS', 0, 0, [
        bar_string_unpadded('GLBL', 0x0000, 1, 2, be32(9) + fr(0.5) + be32(3) + vec(1, 2, 3) +
                   vec(4, 5, 6) + vec(7, 8, 9) + vec(10, 11, 12), 'g1.tga'),
        # GLB2: 4 bytes not kept, the 84-byte block, the first word, then 256
        # bytes stored from the place of the block's last word (the backdrop
        # sequence length, then the first 252 bytes of the backdrop name).
        bar_string_unpadded('GLB2', 0x0000, 3, 4, be32(0xdead) + fr(0.5) + be32(3) +
                   vec(1, 2, 3) + vec(4, 5, 6) + vec(7, 8, 9) + vec(10, 11, 12) +
                   vec(13, 14, 15) + vec(16, 17, 18) + be32(11) + be32(9) +
                   struct.pack('<I', 11) + b'bd.tga'.ljust(252, b'\0'), 'g2.tga'),
        bar_string_unpadded('GLB3', 0x0000, 5, 6, globals_body()[:88 + 256], 'g3.tga'),
    ])
    write('legacy.qst', form('QSTG', chunk('MAXF', be16(9)) + chunk('LOOP', be16(0)) + old +
                            globals_old))
    write('empty.qst', form('QSTG', chunk('MAXF', be16(12)) + chunk('LOOP', be16(1))))
    globals_last = sobj('CUBE', 0, 0, []) + sobj('GLOBALS', 0, 0, [
        bar_string('GLB4', 0x0000, 1, 30, globals_body(), '')])
    write('globals_last.qst', form('QSTG', chunk('MAXF', be16(30)) + chunk('LOOP', be16(0)) +
                                  globals_last))
    good = form('QSTG', chunk('MAXF', be16(3)) + chunk('LOOP', be16(0)))
    write('short_form.qst', good[:4] + be32(len(good) - 9) + good[8:])
    write('short_header.qst', good[:10])
    write('bad_maxf.qst', form('QSTG', chunk('MAXF', be16(3) + b'\0\0') + chunk('LOOP', be16(0))))
    write('bad_string.qst', form('QSTG', chunk('MAXF', be16(3)) + chunk('LOOP', be16(0)) +
                                 sobj('A', 0, 0, [bar('ASSC', 0, 1, 1, counted('AB') + b'xx')])))


# --- bad_refs.qob: references beyond the counts ---------------------------------
# Edges naming points that do not exist, faces naming edges that do not exist,
# a subgroup naming a face that does not exist and knots linking to knots that
# do not exist. The format holds them; the integrity check reports them; the
# file loads.

def bad_refs():
    knot = (vec(0, 0, 0) + IDENTITY + fr(1) + fr(2) + fr(3) + be16(999) + be16(65535) + be16(6) +
            be16(0))
    state = chunk('STND',
                  chunk('STID', name18('S') + be16(0x06)) +
                  stdt(102, 0, vec(1, 1, 1) + vec(2, 2, 2) + vec(3, 3, 3)) +
                  stdt(103, 0, vec(5, 5, 5) + IDENTITY + fr(1) + fr(1) + fr(1) + be16(7) +
                       be16(8) + be16(6) + be16(0)) +
                  stdt(105, 0, bytes([1, 2, 3, 4, 5, 6])))
    desc = (chunk('NAME', name18('BROKEN')) +
            chunk('SHP2', be16(2) + be16(0)) +
            state +
            chunk('PTH2', be16(1) + knot) +
            chunk('PNTS', be16(3) + vec(0, 0, 0) + vec(1, 0, 0) + vec(0, 1, 0)) +
            chunk('EDGE', be16(3) + be16(0) + be16(1) + be16(1) + be16(7) + be16(65535) + be16(2)) +
            chunk('EFLG', be16(3) + bytes([0x80, 0x0f, 0x4f])) +
            chunk('FACE', be16(2) + be16(0) + be16(1) + be16(9) + be16(2) + be16(65535) + be16(0)) +
            string_chunk('FGR3', be16(2) + name18('G') + be16(1) + be16(40000) + be16(0) + be16(0) +
                         fr(0), '') +
            chunk('BBSG', name18('G')) +
            chunk('SBSG', name18('NONE')))
    return form('TDDD', chunk('OBJ ', chunk('DESC', desc) + chunk('TOBJ', b'')))


if __name__ == '__main__':
    write('cube.qob', cube())
    write('forms.frm', forms())
    write('subgroups.qob', subgroups())
    write('legacy.qob', legacy())
    write('bad_refs.qob', bad_refs())
    damaged()
    staging()
