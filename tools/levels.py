#!/usr/bin/env python3
"""Writes the level set: the level images (one pixel per board cell) from the text maps below,
and the levels' goal strings, colour counts and image list into scene.json.

Legend: '.' free tile (white), '#' map hole (opaque black), '$' tile for sale (opaque green),
'R' shoe at start (opaque red), '1'..'9' locked tile opening after that many packed boxes
(green 0, blue 255, the count in red). Rows are written top first, as the image shows them.

Goal strings: "count_difficulty" with difficulty easy, mid or hard; a third field ("_6") selects
shoes with six lace slots. Colours: the most lace colours the level reaches (3 to 9).

Run from the repository root: python3 tools/levels.py [--assets DIR]
"""
import os
import re
import struct
import sys
import zlib


class Level:
    def __init__(self, goal, colors, rows):
        self.goal = goal
        self.colors = colors
        self.rows = rows


# The set is a curve: each group of five ends in a planned peak (levels 5, 10, 15, ...), and the
# level after a peak is an easier one. Boards grow from 12 to about 40 cells, colours widen
# from 3 to 9; tiles for sale arrive on level 6, locked tiles on 11, six-slot shoes on 13.
# Tuned with eyelet-bot report (docs/balance.md).
LEVELS = [
    # 1: the tutorial board. Cells 5 and 6 touch, and so do 6 and 2, so that each of the
    # tutorial's three shoes meets the one before it.
    Level('4_easy', 3, ["....",
                        "....",
                        "...."]),
    Level('6_easy', 3, ["....",
                        "....",
                        "....",
                        "...."]),
    # 3: the first shoe already on the board.
    Level('8_easy', 4, [".....",
                        "..R..",
                        ".....",
                        "....."]),
    Level('10_easy', 4, ["#...#",
                         ".R...",
                         ".....",
                         "...R.",
                         "#...#"]),
    # 5: the first peak, a mild one.
    Level('14_mid', 5, [".....",
                        ".R.R.",
                        ".....",
                        "..R..",
                        "....."]),
    # 6: tiles for sale.
    Level('10_easy', 4, ["$...$",
                         ".....",
                         ".....",
                         ".....",
                         "....."]),
    Level('14_easy', 5, [".....",
                         ".R...",
                         ".....",
                         "...R.",
                         "....."]),
    Level('18_mid', 6, [".....",
                        ".R...",
                        ".....",
                        "...R.",
                        "....."]),
    Level('16_mid', 6, ["#....#",
                        "......",
                        "$.R..$",
                        "......",
                        "#....#"]),
    # 10: peak.
    Level('22_hard', 7, ["$...$",
                         ".R...",
                         ".....",
                         "...R.",
                         "....."]),
    # 11: locked tiles.
    Level('12_easy', 5, ["......",
                         "..22..",
                         "......",
                         "......",
                         "......"]),
    Level('18_mid', 6, ["#....#",
                        "......",
                        "..33..",
                        "......",
                        "..R...",
                        "#....#"]),
    # 13: shoes with six slots.
    Level('12_easy_6', 5, ["......",
                           "......",
                           "......",
                           "......",
                           "......"]),
    Level('20_mid', 7, ["$...$",
                        ".....",
                        "..R..",
                        ".....",
                        "....."]),
    # 15: peak.
    Level('24_hard_6', 8, [".....",
                           ".4.4.",
                           ".....",
                           ".....",
                           "....."]),
    Level('16_easy', 6, ["......",
                         "......",
                         "......",
                         "......",
                         "......"]),
    Level('20_mid', 7, ["#....#",
                        "......",
                        "......",
                        "......",
                        "#....#"]),
    Level('22_mid_6', 8, ["......",
                          "..55..",
                          "......",
                          ".R..R.",
                          "......"]),
    Level('24_mid', 8, ["##...##",
                        "#.....#",
                        ".......",
                        ".......",
                        "#.....#",
                        "##...##"]),
    # 20: peak.
    Level('28_hard', 8, ["$....$",
                         ".3..3.",
                         "......",
                         "..RR..",
                         "#....#"]),
    Level('18_easy', 7, ["......",
                         "......",
                         "......",
                         "......",
                         "......"]),
    Level('22_mid_6', 8, ["......",
                          "......",
                          ".R..R.",
                          "......",
                          "......"]),
    Level('24_mid', 8, ["#....#",
                        "......",
                        "..##..",
                        "......",
                        "......",
                        "#....#"]),
    Level('26_mid', 8, ["$.....$",
                        ".......",
                        "..4.4..",
                        ".......",
                        "##...##"]),
    # 25: peak.
    Level('30_hard_6', 9, ["#....#",
                           "......",
                           "..66..",
                           "......",
                           "#....#"]),
    Level('20_easy', 8, ["#....#",
                         "......",
                         "......",
                         "......",
                         "......",
                         "#....#"]),
    Level('28_mid_6', 9, ["#....#",
                          "......",
                          "..55..",
                          "......",
                          ".R..R.",
                          "#....#"]),
    Level('26_mid', 8, ["##...##",
                        "#.....#",
                        ".......",
                        ".......",
                        "#.....#",
                        "##...##"]),
    Level('30_mid', 9, ["..#.#..",
                        ".......",
                        "#.....#",
                        "#.....#",
                        ".......",
                        "..#.#.."]),
    # 30: peak.
    Level('37_hard', 9, ["$....$",
                         "......",
                         ".5..5.",
                         "......",
                         "..R.R.",
                         "#....#"]),
    Level('22_easy', 8, ["......",
                         "......",
                         "......",
                         "......",
                         "......",
                         "......"]),
    Level('28_mid', 9, ["##...##",
                        ".......",
                        ".......",
                        ".......",
                        ".......",
                        "##...##"]),
    Level('32_mid_6', 9, ["#.....#",
                          ".......",
                          "...6...",
                          ".......",
                          "#.....#"]),
    Level('32_mid', 9, ["$.....$",
                        ".......",
                        "..R.R..",
                        ".......",
                        "#.....#",
                        "##...##"]),
    # 35: peak.
    Level('34_hard_6', 9, ["##..##",
                           "......",
                           ".7..7.",
                           "......",
                           "......",
                           "##..##"]),
    Level('24_easy', 9, ["#.....#",
                         ".......",
                         ".......",
                         ".......",
                         ".......",
                         "#.....#"]),
    Level('30_mid', 9, ["...#...",
                        ".......",
                        ".......",
                        "#.....#",
                        ".......",
                        "...#..."]),
    Level('35_mid', 9, ["#.....#",
                        ".......",
                        "..R.R..",
                        ".......",
                        "..8.8..",
                        "#.....#"]),
    Level('32_mid_6', 9, ["$.....$",
                          ".......",
                          "..5.5..",
                          ".......",
                          "##...##"]),
    # 40: the last peak.
    Level('34_hard', 9, ["$....$",
                         "......",
                         ".#..#.",
                         "...R..",
                         "......",
                         "$....$"]),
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


def json_item(v):
    return f'"{v}"' if isinstance(v, str) else str(v)


def set_field(text, key, values):
    """Replaces the list of a scene.json field, keeping the file's layout: a list written one
    item per line stays so, a list on one line stays on one line."""
    pattern = re.compile(r'^([ \t]*)("' + key + r'"\s*:\s*)\[([^\]]*)\]', re.M)
    m = pattern.search(text)
    if not m:
        raise SystemExit(f'scene.json has no field {key}')
    indent = m.group(1)
    if '\n' in m.group(3):
        body = '[\n' + ',\n'.join(indent + '  ' + json_item(v) for v in values) + '\n' + indent + ']'
    else:
        body = '[' + ', '.join(json_item(v) for v in values) + ']'
    return text[:m.start()] + indent + m.group(2) + body + text[m.end():]


def main():
    assets = 'assets'
    if len(sys.argv) == 3 and sys.argv[1] == '--assets':
        assets = sys.argv[2]
    elif len(sys.argv) != 1:
        raise SystemExit('usage: python3 tools/levels.py [--assets DIR]')
    os.makedirs(os.path.join(assets, 'levels'), exist_ok=True)
    names = []
    for i, level in enumerate(LEVELS, start=1):
        name = f'levels/level{i:02d}.png'
        write_png(os.path.join(assets, name), level.rows)
        names.append(name)
    scene = os.path.join(assets, 'scene.json')
    with open(scene) as f:
        text = f.read()
    text = set_field(text, 'goals', [level.goal for level in LEVELS])
    text = set_field(text, 'maxColorCounts', [level.colors for level in LEVELS])
    text = set_field(text, 'levels', names)
    with open(scene, 'w') as f:
        f.write(text)
    print(f'wrote {len(LEVELS)} levels')


if __name__ == '__main__':
    main()
