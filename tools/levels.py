#!/usr/bin/env python3
"""Writes the level images (one pixel per board cell) from the text maps below.

Legend: '.' free tile (white), '#' map hole (opaque black), '$' tile for sale (opaque green),
'R' shoe at start (opaque red), '1'..'9' locked tile opening after that many packed boxes
(green 0, blue 255, the count in red). Rows are written top first, as the image shows them.
Run from the repository root: python3 tools/levels.py
"""
import os
import struct
import zlib

LEVELS = [
    # 1: the tutorial board. Cells 5 and 6 touch, and so do 6 and 2, so that each of the
    # tutorial's three shoes meets the one before it.
    ["....",
     "....",
     "...."],
    # 2
    ["....",
     "....",
     "....",
     "...."],
    # 3
    [".....",
     ".....",
     "..R..",
     ".....",
     "....."],
    # 4
    ["#...#",
     ".....",
     ".....",
     ".....",
     "$...$"],
    # 5
    [".....",
     ".R.R.",
     ".....",
     "..2..",
     "$...$"],
]

COLORS = {'.': (255, 255, 255, 255), '#': (0, 0, 0, 255), '$': (0, 255, 0, 255), 'R': (255, 0, 0, 255)}


def pixel(ch):
    if ch.isdigit():
        return (int(ch), 0, 255, 255)
    return COLORS[ch]


def write_png(path, rows):
    h = len(rows)
    w = len(rows[0])
    raw = b''
    for row in rows:
        assert len(row) == w, path
        raw += b'\x00' + b''.join(bytes(pixel(ch)) for ch in row)

    def chunk(kind, data):
        c = struct.pack('>I', len(data)) + kind + data
        return c + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)

    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(png)


def main():
    os.makedirs('assets/levels', exist_ok=True)
    for i, rows in enumerate(LEVELS, start=1):
        write_png(f'assets/levels/level{i:02d}.png', rows)
    print(f'wrote {len(LEVELS)} levels')


if __name__ == '__main__':
    main()
