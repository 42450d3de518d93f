#!/usr/bin/env python3
"""Writes the small built-in pictures under assets/: the floor tile, the interface sprites, the
mouse cursor and the resource icons.

Run from the repository root: python3 tools/make_textures.py. Plain zlib PNG writing, no
imaging library needed; the output is deterministic, so re-running changes nothing.
"""
import math
import struct
import zlib


def write_png(path, width, height, rgba_rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rgba_rows)

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def floor_tile(size=128):
    # a light tile with a soft darker seam and a faint inner bevel; tinted by the material colour
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            edge = min(x, y, size - 1 - x, size - 1 - y)
            v = 1.0
            if edge < 2:
                v = 0.86
            elif edge < 5:
                v = 0.86 + 0.14 * (edge - 2) / 3
            # a faint diagonal sheen so large floors do not read as flat paint
            v *= 0.97 + 0.03 * math.sin((x + y) * math.pi / size)
            c = int(max(0, min(255, round(v * 255))))
            row += [c, c, c, 255]
        rows.append(row)
    return rows


def shape(size, inside):
    # white with anti-aliased coverage from a signed distance (negative inside)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            d = inside(x + 0.5, y + 0.5)
            a = max(0.0, min(1.0, 0.5 - d))
            row += [255, 255, 255, int(round(a * 255))]
        rows.append(row)
    return rows


def rounded_rect(size=64, radius=24):
    def sd(x, y):
        qx = max(abs(x - size / 2) - (size / 2 - radius), 0)
        qy = max(abs(y - size / 2) - (size / 2 - radius), 0)
        return math.hypot(qx, qy) - radius
    return shape(size, sd)


def circle(size=128):
    return shape(size, lambda x, y: math.hypot(x - size / 2, y - size / 2) - (size / 2 - 1))


def ring(size=128, width=10):
    r = size / 2 - 1
    return shape(size, lambda x, y: abs(math.hypot(x - size / 2, y - size / 2) - (r - width / 2)) - width / 2)


def arrow(size=64):
    # a slender triangle pointing up (towards row 0): the sharp tip tells the way at a glance
    def inside(x, y):
        u = x / size * 2 - 1
        v = y / size
        return 0.06 <= v <= 0.94 and abs(u) <= 0.62 * (v - 0.06) / 0.88
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            hits = sum(inside(x + (i + 0.5) / 4, y + (j + 0.5) / 4) for i in range(4) for j in range(4))
            row += [255, 255, 255, int(round(hits * 255 / 16))]
        rows.append(row)
    return rows


def coloured(size, layers):
    # layers: (signed distance, (r, g, b)) from the bottom up, each blended by its coverage over
    # what lies below; the outermost layer's coverage is the picture's alpha
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            px, py = x + 0.5, y + 0.5
            r = g = b = 0.0
            alpha = 0.0
            for sd, colour in layers:
                a = max(0.0, min(1.0, 0.5 - sd(px, py)))
                r, g, b = (r + (colour[0] - r) * a, g + (colour[1] - g) * a, b + (colour[2] - b) * a)
                alpha = max(alpha, a)
            row += [int(round(r)), int(round(g)), int(round(b)), int(round(alpha * 255))]
        rows.append(row)
    return rows


def polygon_sd(points):
    # signed distance to a convex or simple polygon given clockwise or not (even-odd inside)
    def sd(x, y):
        d = float("inf")
        inside = False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
            d = min(d, math.hypot(x - ax - ex * t, y - ay - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / (ey if ey else 1e-9):
                inside = not inside
        return -d if inside else d
    return sd


def grown(sd, amount):
    return lambda x, y: sd(x, y) - amount


def cursor(size=32, fill=(255, 214, 64)):
    # an arrow whose tip is the picture's top-left pixel (the hotspot is (1, 1)), outlined dark
    arrow = polygon_sd([(2, 2), (2, 25), (8, 19.5), (12.5, 29), (16.5, 27), (12, 18), (20, 18)])
    return coloured(size, [(grown(arrow, 1.6), (40, 28, 70)), (arrow, fill)])


def gem(size=64):
    c = size / 2
    outline = polygon_sd([(c - 26, c - 8), (c - 14, c - 22), (c + 14, c - 22), (c + 26, c - 8), (c, c + 26)])
    crown = polygon_sd([(c - 24, c - 8), (c - 13, c - 20), (c + 13, c - 20), (c + 24, c - 8)])
    left = polygon_sd([(c - 24, c - 8), (c - 6, c - 8), (c, c + 24)])
    table = polygon_sd([(c - 8, c - 20), (c + 8, c - 20), (c + 4, c - 8), (c - 4, c - 8)])
    return coloured(size, [(grown(outline, 2), (30, 40, 110)), (outline, (60, 170, 255)), (left, (40, 120, 230)),
                           (crown, (150, 225, 255)), (table, (225, 250, 255))])


def coin(size=64):
    c = size / 2
    disc = lambda x, y: math.hypot(x - c, y - c) - 27
    rim = lambda x, y: math.hypot(x - c, y - c) - 22
    mark = polygon_sd([(c - 5, c - 12), (c + 5, c - 12), (c + 5, c + 12), (c - 5, c + 12)])
    return coloured(size, [(grown(disc, 2), (110, 70, 10)), (disc, (255, 196, 40)), (rim, (255, 222, 96)),
                           (mark, (214, 150, 20))])


def no_ads(size=64):
    c = size / 2
    disc = lambda x, y: math.hypot(x - c, y - c) - 27
    inner = lambda x, y: math.hypot(x - c, y - c) - 20
    bar = lambda x, y: abs((x - c) + (y - c)) / math.sqrt(2) - 4
    return coloured(size, [(grown(disc, 2), (90, 10, 20)), (disc, (235, 60, 70)), (inner, (255, 255, 255)),
                           (lambda x, y: max(bar(x, y), inner(x, y)), (235, 60, 70))])


if __name__ == "__main__":
    write_png("assets/Textures/FloorTile.png", 128, 128, floor_tile())
    write_png("assets/Sprites/RoundedRect.png", 64, 64, rounded_rect())
    write_png("assets/Sprites/Circle.png", 128, 128, circle())
    write_png("assets/Sprites/Ring.png", 128, 128, ring())
    write_png("assets/Sprites/Arrow.png", 64, 64, arrow())
    write_png("assets/Sprites/Cursor.png", 32, 32, cursor())
    write_png("assets/Sprites/CursorPressed.png", 32, 32, cursor(fill=(255, 140, 40)))
    write_png("assets/Icons/Resources/gems.png", 64, 64, gem())
    write_png("assets/Icons/Resources/coins.png", 64, 64, coin())
    write_png("assets/Icons/Resources/no_ads.png", 64, 64, no_ads())
