#!/usr/bin/env python3
"""Writes the chalkboard pictures of scene 1E into content/Pictures/Chalkboard/.

Blank: the board as the teacher leaves it (a sum and a question mark, waiting for a drawing);
Heart and Lightning: the board with the player's choice drawn big in chalk. Plain Python, no
imaging library: chalk is stamped as round dabs along each stroke.
Run from the repository root: python3 tools/scenes/make_chalkboard.py
"""
import math
import os
import random
import struct
import zlib

W, H = 512, 320
OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "Pictures", "Chalkboard")
BOARD = (38, 78, 62)


def new_board():
    rnd = random.Random(7)
    px = [[list(BOARD) for _ in range(W)] for _ in range(H)]
    # Old smudges of wiped chalk, so the board does not look like a flat card.
    for _ in range(40):
        cx, cy, r = rnd.randrange(W), rnd.randrange(H), rnd.randrange(14, 40)
        for y in range(max(0, cy - r), min(H, cy + r)):
            for x in range(max(0, cx - r), min(W, cx + r)):
                if (x - cx) ** 2 + (y - cy) ** 2 < r * r:
                    p = px[y][x]
                    for i in range(3):
                        p[i] = min(255, p[i] + 3)
    return px


def dab(px, cx, cy, r, colour, rnd):
    for y in range(int(cy - r) - 1, int(cy + r) + 2):
        if not 0 <= y < H:
            continue
        for x in range(int(cx - r) - 1, int(cx + r) + 2):
            if 0 <= x < W and (x - cx) ** 2 + (y - cy) ** 2 <= r * r and rnd.random() < 0.8:
                px[y][x] = list(colour)


def stroke(px, points, r, colour, seed=1):
    rnd = random.Random(seed)
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        n = max(1, int(math.hypot(x1 - x0, y1 - y0) / (r * 0.5)))
        for i in range(n + 1):
            t = i / n
            dab(px, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, r, colour, rnd)


def fill(px, inside, colour, seed=2):
    rnd = random.Random(seed)
    for y in range(H):
        for x in range(W):
            if inside(x, y) and rnd.random() < 0.55:
                px[y][x] = list(colour)


def heart_points(cx, cy, s, n=120):
    pts = []
    for i in range(n + 1):
        t = 2 * math.pi * i / n
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x * s, cy - y * s))
    return pts


def inside_polygon(poly):
    def test(x, y):
        c = False
        for (x0, y0), (x1, y1) in zip(poly, poly[1:] + poly[:1]):
            if (y0 > y) != (y1 > y) and x < (x1 - x0) * (y - y0) / (y1 - y0) + x0:
                c = not c
        return c
    return test


def write_png(path, px):
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in px)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


CHALK = (238, 240, 232)


def sum_corner(px):
    # "1 + 1 =" in the top-left corner: a lesson in progress.
    stroke(px, [(40, 40), (48, 32), (48, 78)], 3, CHALK, 11)
    stroke(px, [(66, 56), (90, 56)], 3, CHALK, 12)
    stroke(px, [(78, 44), (78, 68)], 3, CHALK, 13)
    stroke(px, [(106, 32), (114, 32), (114, 78)], 3, CHALK, 14)
    stroke(px, [(132, 50), (154, 50)], 3, CHALK, 15)
    stroke(px, [(132, 62), (154, 62)], 3, CHALK, 16)


def main():
    os.makedirs(OUT, exist_ok=True)
    blank = new_board()
    sum_corner(blank)
    q = [(226 + 30 * math.cos(a), 130 - 30 * math.sin(a)) for a in [math.pi * (1 - i / 12) for i in range(15)]]
    stroke(blank, q + [(256, 150), (256, 190)], 6, CHALK, 17)
    dab(blank, 256, 222, 7, CHALK, random.Random(3))
    write_png(os.path.join(OUT, "Blank.png"), blank)

    heart = new_board()
    sum_corner(heart)
    pts = heart_points(256, 150, 7.5)
    fill(heart, inside_polygon(pts), (236, 120, 150))
    stroke(heart, pts, 6, CHALK, 21)
    write_png(os.path.join(OUT, "Heart.png"), heart)

    bolt = new_board()
    sum_corner(bolt)
    poly = [(300, 30), (196, 172), (256, 172), (214, 296), (330, 136), (268, 136), (318, 30)]
    fill(bolt, inside_polygon(poly), (250, 214, 70))
    stroke(bolt, poly + poly[:1], 6, CHALK, 31)
    write_png(os.path.join(OUT, "Lightning.png"), bolt)


if __name__ == "__main__":
    main()
