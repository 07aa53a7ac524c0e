#!/usr/bin/env python3
"""Draws the toolbar button images: 259 pictures of 16 x 15 pixels in the
16-colour palette, written as three indexed PNG strips (127, 114 and 18
images) that the program places side by side.

Light grey is the button face, black the outline, white the highlight and
dark grey the shadow: the program swaps these four for the user's colours.
Commands with a picture of their own are drawn below; every other command
gets a coloured tile with a short lettering of its name, the tile's colour
saying which menu it belongs to.

Usage: make_toolbar_images.py <output folder>   (standard library only)
"""
import os
import re
import struct
import sys
import zlib

W, H = 16, 15
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (128, 128, 128), (192, 192, 192), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
K, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, GREY, FACE, RED, LIME, YELLOW, BLUE, PINK, CYAN, WHITE = range(16)

# The command table gives each symbol its id; the order of the strip (image
# k belongs to the k-th command) is the program's own table, read from its
# source. Both are read, not copied, so the art follows the program.
HERE = os.path.dirname(os.path.abspath(__file__))


def read_command_table():
    """Symbol to id, and id to the command's short name (the tool tip half of
    its prompt)."""
    path = os.path.join(HERE, '..', 'resources', 'commands', 'command_table.inc')
    text = open(path).read()
    rows = re.findall(r'^COMMAND\((\d+), (\w+), "(?:[^"\\]|\\.)*", "((?:[^"\\]|\\.)*)"\)', text, re.M)
    ids = {symbol: int(number) for number, symbol, _ in rows}
    names = {int(number): prompt.split('\\n', 1)[-1] for number, _, prompt in rows}
    return ids, names


ID, NAMES = read_command_table()


def read_image_order():
    source = open(os.path.join(HERE, '..', 'app', 'toolbars', 'toolbar_tables.cpp')).read()
    body = source.split('kImageOrder[] = {', 1)[1].split('}', 1)[0]
    return [ID[symbol] for symbol in body.replace(',', ' ').split()]


ORDER = read_image_order()
STRIPS = [127, 114, 18]

# 3 x 5 letters for the tiles.
FONT = {
    'A': '010101111101101', 'B': '110101110101110', 'C': '011100100100011', 'D': '110101101101110',
    'E': '111100110100111', 'F': '111100110100100', 'G': '011100101101011', 'H': '101101111101101',
    'I': '111010010010111', 'J': '001001001101010', 'K': '101101110101101', 'L': '100100100100111',
    'M': '101111111101101', 'N': '110101101101101', 'O': '010101101101010', 'P': '110101110100100',
    'Q': '010101101110011', 'R': '110101110101101', 'S': '011100010001110', 'T': '111010010010010',
    'U': '101101101101111', 'V': '101101101101010', 'W': '101101111111101', 'X': '101101010101101',
    'Y': '101101010010010', 'Z': '111001010100111', '0': '111101101101111', '1': '010110010010111',
    '2': '110001010100111', '3': '110001010001110', '4': '101101111001001', '5': '111100110001110',
    '6': '011100111101111', '7': '111001010010010', '8': '111101111101111', '9': '111101111001110',
    '+': '000010111010000', '-': '000000111000000', '?': '110001010000010',
}

# Tile colours by command range, so neighbouring commands of one menu match.
def tile_colour(cid):
    if cid < 1000:
        return TEAL
    if cid >= 57000:
        return PURPLE
    if cid >= 33780 and cid < 34000:
        return OLIVE
    groups = [(32800, NAVY), (32842, MAROON), (32870, GREEN), (32924, NAVY), (32950, TEAL),
              (33000, MAROON), (33060, GREEN), (99999, PURPLE)]
    for limit, colour in groups:
        if cid < limit:
            return colour
    return NAVY


class Canvas:
    def __init__(self):
        self.px = [[FACE] * W for _ in range(H)]

    def set(self, x, y, c):
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):  # inclusive outline
        for x in range(x0, x1 + 1):
            self.set(x, y0, c)
            self.set(x, y1, c)
        for y in range(y0, y1 + 1):
            self.set(x0, y, c)
            self.set(x1, y, c)

    def fill(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def circle(self, cx, cy, r, c, filled=False):
        for y in range(H):
            for x in range(W):
                d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
                if (filled and d <= r + 0.3) or (not filled and abs(d - r) < 0.55):
                    self.set(x, y, c)

    def text(self, x, y, s, c):
        for ch in s:
            glyph = FONT.get(ch, FONT['?'])
            for i, bit in enumerate(glyph):
                if bit == '1':
                    self.set(x + i % 3, y + i // 3, c)
            x += 4

    def arrow(self, x0, y0, x1, y1, c):
        self.line(x0, y0, x1, y1, c)
        dx = (x1 > x0) - (x1 < x0)
        dy = (y1 > y0) - (y1 < y0)
        # two barbs, turned back from the tip
        for bx, by in ((-dx - dy, -dy + dx), (-dx + dy, -dy - dx)):
            self.set(x1 + bx, y1 + by, c)
            self.set(x1 + 2 * bx, y1 + 2 * by, c)


def tile(cid, name):
    cv = Canvas()
    colour = tile_colour(cid)
    cv.fill(1, 1, 14, 13, colour)
    cv.rect(1, 1, 14, 13, K)
    cv.set(1, 1, FACE); cv.set(14, 1, FACE); cv.set(1, 13, FACE); cv.set(14, 13, FACE)
    cv.line(2, 2, 13, 2, WHITE)
    words = [w for w in name.upper().replace('/', ' ').split() if w]
    letters = (words[0][0] + (words[1][0] if len(words) > 1 else words[0][1:2] or '?'))
    cv.text(4, 5, letters, WHITE if colour != OLIVE else YELLOW)
    return cv, letters


def magnifier(cv, sign):
    cv.circle(6, 6, 4, K)
    cv.circle(6, 6, 3, WHITE, True)
    cv.circle(6, 6, 4, K)
    cv.line(9, 9, 13, 13, K); cv.line(10, 9, 14, 13, K)
    cv.line(4, 6, 8, 6, NAVY)
    if sign == '+':
        cv.line(6, 4, 6, 8, NAVY)


def axes(cv, labels=False):
    cv.arrow(3, 12, 3, 2, RED)
    cv.arrow(3, 12, 13, 12, GREEN)
    cv.arrow(3, 12, 9, 6, BLUE)


def view_pane(cv, letter):
    cv.fill(2, 2, 13, 12, WHITE)
    cv.rect(2, 2, 13, 12, K)
    cv.fill(3, 3, 12, 4, NAVY)
    if letter:
        cv.text(6, 6, letter, K)


def draw(cid):
    cv = Canvas()
    c = cid
    if c == ID['ID_VIEW_RECENTER']:  # Recenter
        cv.circle(7, 7, 5, RED); cv.line(7, 0, 7, 14, K); cv.line(1, 7, 14, 7, K); cv.set(7, 7, RED)
    elif c == ID['ID_VIEW_ZOOM_IN']: magnifier(cv, '+')
    elif c == ID['ID_VIEW_ZOOM_OUT']: magnifier(cv, '-')
    elif c == ID['ID_GRID_ON_OFF']:  # Grid on/off
        for i in (2, 6, 10, 14):
            cv.line(i, 1, i, 13, GREY); cv.line(1, i - 1, 14, i - 1, GREY)
        cv.fill(6, 5, 10, 9, BLUE)
    elif c == ID['ID_QUICK_RENDER']:  # Quick Render: a shaded ball
        cv.circle(7, 7, 6, NAVY, True); cv.circle(6, 6, 4, BLUE, True); cv.circle(5, 5, 1, CYAN, True)
        cv.circle(7, 7, 6, K)
    elif c == ID['ID_PICK_CLICK']:  # Click to Pick: the pointer
        for y in range(11):
            cv.line(4, 1 + y, 4 + min(y, 7) // 1 if y < 8 else 4, 1 + y, K)
        cv.line(5, 3, 5, 9, WHITE); cv.line(6, 5, 6, 8, WHITE); cv.line(7, 7, 7, 8, WHITE)
        cv.line(8, 9, 10, 13, K); cv.line(9, 9, 11, 13, K)
    elif c == ID['ID_PICK_DRAG_BOX']:  # Drag Box: a dashed box
        for x in range(2, 14, 2):
            cv.set(x, 2, K); cv.set(x + 1, 12, K)
        for y in range(2, 13, 2):
            cv.set(2, y, K); cv.set(13, y + 1, K)
    elif c == ID['ID_PICK_LASSO']:  # Lasso
        cv.circle(8, 5, 5, K); cv.line(4, 8, 3, 13, K); cv.line(3, 13, 6, 14, K)
    elif c == ID['ID_PICK_GROUPS']:  # Pick Group
        cv.rect(1, 2, 6, 7, K); cv.rect(9, 2, 14, 7, K); cv.rect(5, 8, 10, 13, K)
        cv.line(6, 5, 9, 5, RED); cv.line(4, 8, 5, 9, RED); cv.line(11, 8, 10, 9, RED)
    elif c == ID['ID_PICK_OBJECT']:  # Pick Object: a cube
        cv.rect(2, 5, 10, 13, K); cv.line(2, 5, 5, 2, K); cv.line(10, 5, 13, 2, K)
        cv.line(5, 2, 13, 2, K); cv.line(13, 2, 13, 10, K); cv.line(10, 13, 13, 10, K)
        cv.fill(3, 6, 9, 12, CYAN)
    elif c == ID['ID_PICK_FACES']:  # Pick Face: a filled triangle
        for y in range(3, 13):
            half = (y - 3) * 6 // 9
            cv.line(7 - half, y, 7 + half, y, YELLOW)
        cv.line(7, 2, 1, 12, K); cv.line(7, 2, 13, 12, K); cv.line(1, 12, 13, 12, K)
    elif c == ID['ID_PICK_EDGES']:  # Pick Edge
        cv.line(2, 12, 13, 2, K); cv.line(3, 12, 13, 3, RED)
        cv.fill(1, 11, 3, 13, K); cv.fill(12, 1, 14, 3, K)
    elif c == ID['ID_PICK_POINTS']:  # Pick Point
        cv.fill(6, 6, 9, 9, RED); cv.rect(5, 5, 10, 10, K)
    elif c in (ID['ID_GROUP'], ID['ID_UNGROUP']):  # Group, Ungroup
        cv.rect(1, 3, 6, 8, K); cv.fill(2, 4, 5, 7, CYAN); cv.rect(8, 6, 13, 11, K); cv.fill(9, 7, 12, 10, YELLOW)
        if c == ID['ID_GROUP']:
            cv.rect(0, 1, 15, 13, RED)
        else:
            for x in range(0, 16, 3):
                cv.set(x, 1, RED); cv.set(x, 13, RED)
    elif c == ID['ID_NEW_PRIMITIVE']:  # Primitive: a wire sphere
        cv.circle(7, 7, 6, K); cv.line(1, 7, 13, 7, GREY); cv.circle(7, 7, 3, GREY)
        cv.line(7, 1, 7, 13, GREY)
    elif c == ID['ID_ATTRIBUTES']:  # Attributes: a painter's palette
        cv.circle(7, 7, 6, OLIVE, True); cv.circle(7, 7, 6, K)
        cv.set(4, 5, RED); cv.set(7, 3, LIME); cv.set(10, 5, BLUE); cv.set(5, 9, YELLOW); cv.fill(9, 9, 10, 10, FACE)
    elif c == ID['ID_MOLD_EXTRUDE']:  # Extrude
        cv.fill(2, 9, 10, 13, BLUE); cv.rect(2, 9, 10, 13, K); cv.arrow(6, 8, 6, 1, RED)
    elif c == ID['ID_MOLD_SWEEP']:  # Sweep
        cv.circle(8, 8, 5, K); cv.fill(1, 8, 15, 14, FACE); cv.arrow(3, 8, 3, 11, RED)
        cv.arrow(13, 8, 13, 12, RED)
        cv.fill(5, 11, 11, 13, BLUE)
    elif c == ID['ID_MOLD_REPLICATE']:  # Replicate
        for i in range(3):
            cv.fill(2 + 4 * i, 2 + 4 * i, 6 + 4 * i, 6 + 4 * i, [CYAN, BLUE, NAVY][i]); cv.rect(2 + 4 * i, 2 + 4 * i, 6 + 4 * i, 6 + 4 * i, K)
    elif c == ID['ID_OBJECT_LOAD']:  # Load Object: an open folder
        cv.fill(1, 4, 12, 12, YELLOW); cv.rect(1, 4, 12, 12, K); cv.line(1, 3, 5, 3, K)
        cv.arrow(9, 1, 13, 1, GREEN); cv.line(13, 1, 13, 3, GREEN)
    elif c == ID['ID_OBJECT_SAVE']:  # Save Object: a disk
        cv.fill(2, 1, 13, 13, NAVY); cv.rect(2, 1, 13, 13, K); cv.fill(4, 2, 11, 6, WHITE); cv.fill(5, 9, 10, 13, GREY)
    elif c == ID['ID_EDIT_UNDO']:  # Undo
        cv.circle(8, 8, 4, NAVY); cv.fill(1, 9, 15, 14, FACE); cv.line(4, 8, 4, 12, NAVY)
        cv.arrow(12, 8, 12, 12, NAVY)
    elif c == ID['ID_EDIT_DELETE']:  # Delete
        cv.line(3, 3, 12, 12, RED); cv.line(4, 3, 13, 12, RED); cv.line(12, 3, 3, 12, RED); cv.line(13, 3, 4, 12, RED)
    elif c == ID['ID_EDIT_CUT']:  # Cut: scissors
        cv.circle(4, 11, 2, K); cv.circle(11, 11, 2, K); cv.line(5, 9, 10, 1, GREY); cv.line(10, 9, 5, 1, GREY)
    elif c == ID['ID_EDIT_COPY']:  # Copy: two pages
        cv.fill(2, 1, 8, 9, WHITE); cv.rect(2, 1, 8, 9, K); cv.fill(7, 5, 13, 13, WHITE); cv.rect(7, 5, 13, 13, K)
        cv.line(9, 8, 11, 8, NAVY); cv.line(9, 10, 11, 10, NAVY)
    elif c == ID['ID_EDIT_PASTE']:  # Paste: a clipboard
        cv.fill(2, 2, 11, 13, OLIVE); cv.rect(2, 2, 11, 13, K); cv.fill(5, 1, 8, 3, GREY)
        cv.fill(7, 6, 13, 13, WHITE); cv.rect(7, 6, 13, 13, K)
    elif c in (ID['ID_PERSP_ANGLE'], ID['ID_PERSP_ZOOM'], ID['ID_PERSP_PERSP']):  # Perspective adjust: an eye with a mark
        cv.line(1, 6, 5, 3, K); cv.line(5, 3, 10, 3, K); cv.line(10, 3, 14, 6, K)
        cv.line(1, 6, 5, 9, K); cv.line(5, 9, 10, 9, K); cv.line(10, 9, 14, 6, K)
        cv.circle(7, 6, 2, BLUE, True); cv.set(7, 6, K)
        if c == ID['ID_PERSP_ANGLE']:
            cv.line(3, 13, 12, 13, K); cv.line(3, 13, 8, 10, K)
        elif c == ID['ID_PERSP_ZOOM']:
            cv.text(6, 10, '+', RED)
        else:
            cv.line(2, 14, 6, 11, K); cv.line(13, 14, 9, 11, K)
    elif c == ID['ID_INTERACTIVE_MOVE']:  # Move: four arrows
        cv.arrow(7, 7, 7, 1, K); cv.arrow(7, 7, 7, 13, K); cv.arrow(7, 7, 1, 7, K); cv.arrow(7, 7, 13, 7, K)
    elif c == ID['ID_INTERACTIVE_ROTATE']:  # Rotate
        cv.circle(7, 7, 5, K); cv.fill(8, 0, 15, 6, FACE); cv.arrow(8, 2, 12, 2, RED)
    elif c == ID['ID_INTERACTIVE_SCALE']:  # Scale
        cv.rect(1, 6, 8, 13, K); cv.rect(1, 1, 13, 13, GREY); cv.arrow(6, 8, 12, 2, RED)
    elif c == ID['ID_INTERACTIVE_AXES_ONLY']: axes(cv)  # Axes Only
    elif c == ID['ID_INTERACTIVE_LOCAL']: axes(cv); cv.text(10, 1, 'L', K)  # Local Coords
    elif c == ID['ID_INTERACTIVE_WORLD']:  # World Coords: a globe
        cv.circle(7, 7, 6, TEAL, True); cv.circle(7, 7, 6, K); cv.line(1, 7, 13, 7, LIME); cv.line(7, 1, 7, 13, LIME)
    elif c in (ID['ID_INTERACTIVE_X'], ID['ID_INTERACTIVE_Y'], ID['ID_INTERACTIVE_Z']):  # X, Y, Z axis
        letter = {ID['ID_INTERACTIVE_X']: 'X', ID['ID_INTERACTIVE_Y']: 'Y', ID['ID_INTERACTIVE_Z']: 'Z'}[c]
        colour = {ID['ID_INTERACTIVE_X']: RED, ID['ID_INTERACTIVE_Y']: GREEN, ID['ID_INTERACTIVE_Z']: BLUE}[c]
        cv.arrow(1, 12, 13, 12, colour) if c == ID['ID_INTERACTIVE_X'] else cv.arrow(2, 13, 2, 1, colour) if c == ID['ID_INTERACTIVE_Y'] else cv.arrow(2, 12, 10, 4, colour)
        cv.text(9 if c != ID['ID_INTERACTIVE_X'] else 6, 2 if c != ID['ID_INTERACTIVE_X'] else 4, letter, K)
    elif c == ID['ID_INTERACTIVE_FINISH']:  # Finish: a check mark
        cv.line(2, 7, 6, 11, GREEN); cv.line(2, 8, 6, 12, GREEN); cv.line(6, 11, 13, 3, GREEN); cv.line(6, 12, 13, 4, GREEN)
    elif c == ID['ID_INTERACTIVE_CANCEL']:  # Cancel
        cv.circle(7, 7, 6, RED, True); cv.line(4, 4, 10, 10, WHITE); cv.line(10, 4, 4, 10, WHITE)
    elif c == ID['ID_INTERACTIVE_SMOOTH']:  # Smooth: a wave
        for x in range(1, 15):
            y = 7 + round(3 * __import__('math').sin((x - 1) / 13 * 6.283))
            cv.set(x, y, NAVY); cv.set(x, y + 1, NAVY)
    elif c == ID['ID_INTERACTIVE_TWIST']:  # Twist
        cv.line(3, 2, 12, 12, NAVY); cv.line(12, 2, 3, 12, NAVY); cv.line(3, 2, 12, 2, K); cv.line(3, 12, 12, 12, K)
    elif c == ID['ID_INTERACTIVE_TAPER']:  # Taper
        cv.line(5, 2, 10, 2, K); cv.line(1, 12, 14, 12, K); cv.line(5, 2, 1, 12, K); cv.line(10, 2, 14, 12, K)
    elif c == ID['ID_INTERACTIVE_PINCH']:  # Pinch
        cv.line(2, 2, 13, 2, K); cv.line(2, 12, 13, 12, K); cv.line(2, 2, 6, 7, K); cv.line(6, 7, 2, 12, K)
        cv.line(13, 2, 9, 7, K); cv.line(9, 7, 13, 12, K)
    elif c == ID['ID_INTERACTIVE_BEND']:  # Bend
        cv.circle(13, 13, 10, K); cv.circle(13, 13, 6, K); cv.fill(13, 0, 15, 15, FACE)
    elif c == ID['ID_INTERACTIVE_SHEAR']:  # Shear
        cv.line(5, 2, 14, 2, K); cv.line(1, 12, 10, 12, K); cv.line(5, 2, 1, 12, K); cv.line(14, 2, 10, 12, K)
    elif c == ID['ID_INTERACTIVE_STRETCH']:  # Stretch
        cv.rect(4, 4, 11, 10, K); cv.arrow(3, 7, 0, 7, RED); cv.arrow(12, 7, 15, 7, RED)
    elif c == ID['ID_VIEW_QUAD']:  # Quad view
        cv.fill(1, 1, 14, 13, WHITE); cv.rect(1, 1, 14, 13, K); cv.line(7, 1, 7, 13, K); cv.line(1, 7, 14, 7, K)
    elif c in (ID['ID_VIEW_FRONT'], ID['ID_VIEW_RIGHT'], ID['ID_VIEW_TOP'], ID['ID_VIEW_PERSP']):
        view_pane(cv, {ID['ID_VIEW_FRONT']: 'F', ID['ID_VIEW_RIGHT']: 'R', ID['ID_VIEW_TOP']: 'T', ID['ID_VIEW_PERSP']: 'P'}[c])
    else:
        return None
    return cv


def build():
    images = []
    letterings = {}
    for cid in ORDER:
        cv = draw(cid)
        if cv is None:
            cv, letters = tile(cid, NAMES[cid])
            # Two tiles of one colour and lettering get told apart by a
            # small mark in the corner.
            key = (tile_colour(cid), letters)
            n = letterings.get(key, 0)
            letterings[key] = n + 1
            for i in range(n):
                cv.set(12 - 2 * i, 11, YELLOW)
        images.append(cv)
    return images


def toolbar_states():
    """The two pictures of the Toolbars dialog's list: a hidden toolbar (an
    empty outline) and a shown one (a bar with its buttons). White is
    transparent there."""
    hidden, shown = Canvas(), Canvas()
    for cv in (hidden, shown):
        cv.fill(0, 0, W - 1, H - 1, WHITE)
    for x in range(1, 15, 2):
        hidden.set(x, 4, GREY); hidden.set(x + 1, 10, GREY)
    for y in range(4, 11, 2):
        hidden.set(1, y, GREY); hidden.set(14, y + 1 if y < 10 else y, GREY)
    shown.fill(1, 4, 14, 10, FACE); shown.rect(1, 4, 14, 10, K)
    for x in (3, 7, 11):
        shown.fill(x, 6, x + 1, 8, BLUE)
    return [hidden, shown]


def png(path, images):
    width = W * len(images)
    rows = b''
    for y in range(H):
        row = bytearray([0])
        line = []
        for cv in images:
            line.extend(cv.px[y])
        for x in range(0, width, 2):
            hi = line[x]
            lo = line[x + 1] if x + 1 < width else 0
            row.append(hi << 4 | lo)
        rows += bytes(row)

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)

    data = b'\x89PNG\r\n\x1a\n'
    data += chunk(b'IHDR', struct.pack('>IIBBBBB', width, H, 4, 3, 0, 0, 0))
    data += chunk(b'PLTE', b''.join(bytes(c) for c in PALETTE))
    data += chunk(b'IDAT', zlib.compress(rows, 9))
    data += chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(data)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else 'resources/toolbar'
    assert len(ORDER) == 259 and len(set(ORDER)) == 259 and sum(STRIPS) == 259
    images = build()
    seen = set()
    for cv in images:
        key = tuple(tuple(r) for r in cv.px)
        assert key not in seen, 'two commands share a picture'
        seen.add(key)
    start = 0
    for number, count in zip((287, 288, 289), STRIPS):
        png(os.path.join(out, 'buttons_%d.png' % number), images[start:start + count])
        start += count
    png(os.path.join(out, 'toolbar_states_285.png'), toolbar_states())
    # A magnified sheet for looking at the pictures.
    if len(sys.argv) > 2:
        png_big(sys.argv[2], images)


def png_big(path, images):
    per_row = 20
    scale = 3
    rows = (len(images) + per_row - 1) // per_row
    sheet = Canvas.__new__(Canvas)
    width, height = per_row * (W + 1) * scale, rows * (H + 1) * scale
    px = [[GREY] * width for _ in range(height)]
    for i, cv in enumerate(images):
        ox, oy = (i % per_row) * (W + 1) * scale, (i // per_row) * (H + 1) * scale
        for y in range(H):
            for x in range(W):
                for dy in range(scale):
                    for dx in range(scale):
                        px[oy + y * scale + dy][ox + x * scale + dx] = cv.px[y][x]
    rowbytes = b''.join(bytes([0]) + bytes(bytearray(c for p in r for c in PALETTE[p])) for r in px)

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)

    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
                + chunk(b'IDAT', zlib.compress(rowbytes, 9)) + chunk(b'IEND', b''))


if __name__ == '__main__':
    main()
