#!/usr/bin/env python3
"""Writes the small built-in pictures under assets/: the floor tile and the interface sprites.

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


if __name__ == "__main__":
    write_png("assets/Textures/FloorTile.png", 128, 128, floor_tile())
    write_png("assets/Sprites/RoundedRect.png", 64, 64, rounded_rect())
    write_png("assets/Sprites/Circle.png", 128, 128, circle())
    write_png("assets/Sprites/Ring.png", 128, 128, ring())
    write_png("assets/Sprites/Arrow.png", 64, 64, arrow())
