#!/usr/bin/env python3
"""Draws Falconte's logo, packaging/falconte.png: 200 x 100 pixels, the 2:1 shape xboard shows
beside a clock. A falcon's head in profile (hooded, hook-beaked, the dark stripe under the eye)
and the name in block letters over a row of board squares, all from polygons, circles and a
5 x 7 letter grid, with Python's standard library alone, so that it can be redrawn anywhere.
With --icon it draws the Windows program's icon, packaging/falconte.ico, instead: the logo's
square left half, the falcon's head, at the sizes Windows shows (16 to 256 pixels), each drawn
from the shapes at its own size rather than shrunk from a picture.

With --square SIZE it draws that square alone as a PNG of SIZE x SIZE pixels (the web page's
icons).

Usage: python3 packaging/drawLogo.py [output.png]
       python3 packaging/drawLogo.py --icon [output.ico]
       python3 packaging/drawLogo.py --square SIZE output.png"""

import os
import struct
import sys
import zlib

WIDTH, HEIGHT = 200, 100
SAMPLES = 4  # subpixels per pixel side, for smooth edges

NIGHT = (18, 32, 58)       # the background
DUSK = (34, 58, 98)        # the background's lighter bottom
GOLD = (232, 178, 62)      # the falcon and the name
CREAM = (246, 236, 214)    # the cheek, the light squares
SLATE = (58, 74, 104)      # the dark squares, the cheek stripe
EYE = (20, 20, 24)
BEAK = (92, 96, 110)

# The falcon's head looking left: crown, hooked beak, throat, neck. Points in pixels.
HEAD = [(70, 18), (84, 24), (92, 36), (94, 52), (92, 70), (86, 80), (54, 80), (56, 68),
        (50, 58), (40, 52), (30, 50), (22, 50), (16, 46), (20, 40), (30, 34), (42, 24),
        (56, 18)]
# The hooked beak, its tip bent down below the gape.
BEAK_SHAPE = [(32, 32), (22, 36), (15, 43), (13, 53), (17, 50), (21, 46), (27, 45), (35, 42)]
# The dark hood over the crown and the back of the head.
HOOD = [(56, 17), (71, 17), (85, 23), (93, 36), (95, 50), (86, 48), (76, 40), (64, 34),
        (52, 29), (40, 26), (45, 21)]
# The pale cheek and the dark "moustache" below the eye that marks a falcon.
CHEEK = [(44, 46), (56, 42), (70, 48), (74, 62), (64, 72), (54, 66), (50, 56)]
STRIPE = [(52, 40), (60, 40), (60, 58), (56, 70), (52, 68), (54, 56)]
EYE_CENTRE, EYE_RADIUS = (52, 34), 5.0
EYE_LIGHT, EYE_LIGHT_RADIUS = (50.5, 32.5), 1.6

# Block letters on a 5 x 7 grid, top row first.
LETTERS = {
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "N": ["#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#", "#...#"],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
}
NAME = "FALCONTE"
LETTER_CELL = 2                  # pixels per grid cell
NAME_LEFT, NAME_TOP = 104, 36


def inside_polygon(x, y, points):
    inside = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def inside_circle(x, y, centre, radius):
    return (x - centre[0]) ** 2 + (y - centre[1]) ** 2 <= radius * radius


def in_name(x, y):
    column = int((x - NAME_LEFT) // LETTER_CELL)
    row = int((y - NAME_TOP) // LETTER_CELL)
    if x < NAME_LEFT or y < NAME_TOP or row >= 7:
        return False
    letter, cell = divmod(column, 6)  # five cells of letter and one of space
    return letter < len(NAME) and cell < 5 and LETTERS[NAME[letter]][row][cell] == "#"


def board_square(x, y):
    """The colour of the row of eight board squares under the name, or None outside it."""
    left, top, size = NAME_LEFT, 62, 11
    if not (left <= x < left + 8 * size and top <= y < top + size):
        return None
    return CREAM if int((x - left) // size) % 2 == 0 else SLATE


def colour_at(x, y):
    """The colour of the point (x, y) of the picture, later shapes over earlier ones."""
    if inside_circle(x, y, EYE_LIGHT, EYE_LIGHT_RADIUS):
        return CREAM
    if inside_circle(x, y, EYE_CENTRE, EYE_RADIUS):
        return EYE
    if inside_circle(x, y, EYE_CENTRE, EYE_RADIUS + 1.5):
        return GOLD
    if inside_polygon(x, y, STRIPE):
        return SLATE
    if inside_polygon(x, y, CHEEK):
        return CREAM
    if inside_polygon(x, y, BEAK_SHAPE):
        return BEAK
    if inside_polygon(x, y, HOOD):
        return SLATE
    if inside_polygon(x, y, HEAD):
        return GOLD
    if in_name(x, y):
        return GOLD
    square = board_square(x, y)
    if square:
        return square
    # The background darkens towards the top.
    t = y / HEIGHT
    return tuple(round(NIGHT[k] + (DUSK[k] - NIGHT[k]) * t) for k in range(3))


def draw(width=WIDTH, height=HEIGHT, scale=1.0, samples=SAMPLES):
    """The picture's rows, width x height pixels, each pixel scale units of the logo wide."""
    rows = []
    for py in range(height):
        row = bytearray([0])  # PNG filter: none
        for px in range(width):
            total = [0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    c = colour_at((px + (sx + 0.5) / samples) * scale,
                                  (py + (sy + 0.5) / samples) * scale)
                    for k in range(3):
                        total[k] += c[k]
            row += bytes(round(v / (samples * samples)) for v in total)
        rows.append(bytes(row))
    return b"".join(rows)


def png(pixels, width=WIDTH, height=HEIGHT):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)  # 8-bit RGB
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b""))


def square(size):
    """The icon's square, the falcon's head, as one PNG of size x size pixels: the web page's
    icons for a phone's home screen and a desktop's app list."""
    scale = HEIGHT / size
    # Enough samples that each covers about a quarter of a unit of the logo, as draw()'s do.
    samples = max(SAMPLES, round(SAMPLES * scale))
    return png(draw(size, size, scale, samples), size, size)


# The icon's sizes in pixels: the small icons of lists and title bars, the large ones of Explorer.
ICON_SIZES = [16, 24, 32, 48, 64, 256]


def icon():
    """An icon file of the logo's left HEIGHT x HEIGHT square, one PNG image per size (as Windows
    has read them in icon files since Vista)."""
    images = [(size, square(size)) for size in ICON_SIZES]
    header = struct.pack("<HHH", 0, 1, len(images))  # reserved, type 1 (icon), count
    offset = len(header) + 16 * len(images)
    directory = b""
    data = b""
    for size, image in images:
        side = size % 256  # 0 stands for 256
        directory += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 24, len(image), offset)
        offset += len(image)
        data += image
    return header + directory + data


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    arguments = sys.argv[1:]
    if arguments[:1] == ["--square"] and len(arguments) == 3:
        with open(arguments[2], "wb") as f:
            f.write(square(int(arguments[1])))
        print(arguments[2])
        return
    as_icon = bool(arguments) and arguments[0] == "--icon"
    if as_icon:
        arguments = arguments[1:]
    default = "falconte.ico" if as_icon else "falconte.png"
    out = arguments[0] if arguments else os.path.join(here, default)
    with open(out, "wb") as f:
        f.write(icon() if as_icon else png(draw()))
    print(out)


if __name__ == "__main__":
    main()
