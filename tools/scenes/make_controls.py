#!/usr/bin/env python3
"""Writes the pictures of the player's controls into content/Pictures/Controls/.

Pause: two bars; SoundOn: a speaker with two waves; SoundOff: the speaker with a cross. Each is drawn in
ink on a transparent ground, with a slightly wavering edge so it looks inked on the paper tags that carry
it. Plain Python, no imaging library: every pixel is the coverage of 4 x 4 samples of the shapes below,
and the same file comes out on every run.
Run from the repository root: python3 tools/scenes/make_controls.py
"""
import math
import os
import struct
import zlib

S = 128
OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "Pictures", "Controls")
INK = (58, 38, 30)


def wobble(x, y):
    # A fixed wavering of the edge, a fraction of a pixel, the same everywhere it is drawn.
    return 0.9 * math.sin(x * 0.37 + y * 0.11) + 0.6 * math.sin(y * 0.53 - x * 0.07)


def bar(x0, y0, x1, y1, r):
    def inside(x, y):
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return math.hypot(x - cx, y - cy) <= r + wobble(x, y) * 0.5
    return inside


def polygon(points):
    def inside(x, y):
        n, c = len(points), False
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                c = not c
        return c
    return inside


def arc(cx, cy, radius, width, a0, a1):
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        a = math.degrees(math.atan2(y - cy, x - cx))
        return abs(d - radius) <= width / 2 + wobble(x, y) * 0.4 and a0 <= a <= a1
    return inside


def stroke(x0, y0, x1, y1, width):
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - x0 - t * dx, y - y0 - t * dy) <= width / 2 + wobble(x, y) * 0.4
    return inside


def speaker():
    return [bar(22, 50, 46, 78, 4), polygon([(40, 52), (70, 28), (74, 30), (74, 98), (70, 100), (40, 76)])]


PICTURES = {
    "Pause": [bar(34, 26, 56, 102, 6), bar(72, 26, 94, 102, 6)],
    "SoundOn": speaker() + [arc(70, 64, 20, 9, -50, 50), arc(70, 64, 36, 9, -50, 50)],
    "SoundOff": speaker() + [stroke(86, 46, 112, 82, 10), stroke(86, 82, 112, 46, 10)],
}


def render(shapes):
    rows = []
    for y in range(S):
        row = bytearray([0])  # PNG filter: none
        for x in range(S):
            hits = 0
            for sy in range(4):
                for sx in range(4):
                    px, py = x + (sx + 0.5) / 4, y + (sy + 0.5) / 4
                    if any(inside(px, py) for inside in shapes):
                        hits += 1
            row += bytes(INK) + bytes([round(255 * hits / 16)])
        rows.append(bytes(row))
    return b"".join(rows)


def png(pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", S, S, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, shapes in PICTURES.items():
        with open(os.path.join(OUT, name + ".png"), "wb") as f:
            f.write(png(render(shapes)))


if __name__ == "__main__":
    main()
