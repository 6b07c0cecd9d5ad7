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


def L(goal, colors, *rows):
    return Level(goal, colors, list(rows))


# Boards used more than once. The peaks are small: ten cells or so, where every drop counts and
# the deal decides as much as the player, so that a good player meets a real peak while a hasty
# one still has a chance. The middle levels spread out: a good player wins them, a hasty one
# less often the further the set goes.
# The two-row peaks lie across the screen: a board two cells wide would leave a phone's width
# half empty.
PEAK_SALE_5X2 = ["$....", "....$"]
PEAK_SALE_5X2_SHOE = ["$....", "..R.$"]
PEAK_SALE_4X2 = ["$...", "...$"]
PEAK_SALE_4X2_SHOE = ["$...", ".R.$"]
PEAK_SALE_3X3 = ["$.$", "...", "..."]
SQUARE_4 = ["....", "....", "....", "...."]
SQUARE_4_CUT = ["#..#", "....", "....", "#..#"]
SQUARE_5 = [".....", ".....", ".....", ".....", "....."]
SQUARE_5_SALE = ["$...$", ".....", ".....", ".....", "....."]
SQUARE_5_LOCKED = [".....", ".2.2.", ".....", ".....", "....."]
WIDE_6X5 = ["......", "......", "......", "......", "......"]
WIDE_6X5_SHOES = ["......", ".R..R.", "......", "......", "......"]
SQUARE_6 = ["......", "......", "......", "......", "......", "......"]


def peak(goal, colors, rows):
    return Level(goal, colors, rows)


# The peaks, each measured over 400 runs of both players before it was placed: the expert wins
# about three in four, the greedy player about two in five.
PEAKS = [
    lambda: peak('5_hard_6', 6, PEAK_SALE_5X2),
    lambda: peak('5_hard_6', 6, PEAK_SALE_3X3),
    lambda: peak('5_hard', 7, PEAK_SALE_5X2_SHOE),
    lambda: peak('4_hard', 7, PEAK_SALE_4X2_SHOE),
    lambda: peak('5_hard_6', 8, PEAK_SALE_5X2),
    lambda: peak('5_hard', 7, PEAK_SALE_3X3),
    lambda: peak('4_hard_6', 6, PEAK_SALE_4X2),
    lambda: peak('4_hard_6', 8, PEAK_SALE_5X2_SHOE),
]

# The set is a curve in blocks of ten: each block ramps up to a peak on its 5th and 10th level
# (a hard goal on a small board; block 1 peaks on its 10th only, its first five levels being the
# welcome), and the level after a peak is an easy one. Colours widen from 3 to 9 over the
# blocks, the middle levels' goals grow, and each new thing first comes on an easy level: the
# hammer on 3, the swap on 5, tiles for sale on 6, the shuffle on 7, locked tiles on 12, six-slot
# shoes on 16. Tuned with eyelet-bot report (docs/balance.md).
LEVELS = [
    # Block 1: the welcome.
    # 1: the tutorial board. Cells 5 and 6 touch, and so do 6 and 2, so that each of the
    # tutorial's three shoes meets the one before it.
    L('4_easy', 3, "....", "....", "...."),
    L('8_easy', 3, *SQUARE_4),
    L('10_easy', 4, ".....", "..R..", ".....", "....."),
    L('12_easy', 4, "#...#", ".R...", ".....", "...R.", "#...#"),
    L('14_easy', 5, ".....", ".R.R.", ".....", "..R..", "....."),
    L('12_easy', 4, *SQUARE_5_SALE),
    L('14_easy', 5, ".....", ".R...", ".....", "...R.", "....."),
    L('12_mid', 6, ".....", ".....", ".....", "....."),
    L('8_mid', 6, *SQUARE_4),
    # 10: five boxes are too few for the colours to pass eight, so this peak plays the same when
    # the cycle brings it back with every colour.
    peak('5_hard', 8, PEAK_SALE_5X2_SHOE),
    # Block 2: locked tiles, six-slot shoes.
    L('10_easy', 5, *SQUARE_5),
    L('12_easy', 5, "......", "..22..", "......", "......", "......"),
    L('14_mid', 6, ".....", ".R...", ".....", "...R.", "....."),
    L('10_mid', 6, *SQUARE_4_CUT),
    PEAKS[3](),
    L('10_easy_6', 5, *SQUARE_5),
    L('14_mid', 6, *SQUARE_5_LOCKED),
    L('16_mid', 7, *WIDE_6X5),
    L('12_mid', 7, *SQUARE_4),
    PEAKS[0](),
]


def block(n, colors, mids, relief):
    """Block n (from 3) of the rhythm: relief, two middle levels, a step up, a peak; relief, two
    middle levels, a step up, a peak. mids: four (goal, board) pairs; relief: two."""
    p = 2 * n - 5
    return [
        L(relief[0][0], colors - 1, *relief[0][1]),
        L(mids[0][0], colors, *mids[0][1]),
        L(mids[1][0], colors, *mids[1][1]),
        L('12_mid', 7, *SQUARE_4),
        PEAKS[p % len(PEAKS)](),
        L(relief[1][0], colors - 1, *relief[1][1]),
        L(mids[2][0], colors, *mids[2][1]),
        L(mids[3][0], colors, *mids[3][1]),
        L('10_mid', 6, *SQUARE_4_CUT),
        PEAKS[(p + 1) % len(PEAKS)](),
    ]


LEVELS += block(3, 7, [('16_mid', WIDE_6X5), ('16_mid_6', SQUARE_5_LOCKED), ('18_mid', WIDE_6X5_SHOES),
                       ('14_mid', SQUARE_5)], [('14_easy', WIDE_6X5), ('14_easy_6', WIDE_6X5_SHOES)])
LEVELS += block(4, 8, [('16_easy', SQUARE_5_SALE), ('16_mid_6', SQUARE_5_LOCKED), ('20_mid', WIDE_6X5_SHOES),
                       ('24_mid', SQUARE_6)], [('14_easy', SQUARE_6), ('16_easy_6', WIDE_6X5)])
LEVELS += block(5, 8, [('16_easy', SQUARE_5_SALE), ('20_mid', SQUARE_5), ('24_easy', WIDE_6X5_SHOES),
                       ('18_mid_6', SQUARE_5_SALE)], [('16_easy', SQUARE_6), ('16_easy_6', WIDE_6X5_SHOES)])
LEVELS += block(6, 8, [('20_mid', SQUARE_5), ('18_mid_6', SQUARE_5_SALE), ('24_mid', WIDE_6X5_SHOES),
                       ('10_easy_6', SQUARE_4)], [('18_easy', SQUARE_6), ('18_easy_6', WIDE_6X5)])
LEVELS += block(7, 9, [('16_mid_6', SQUARE_5_LOCKED), ('20_mid', WIDE_6X5_SHOES), ('24_easy', WIDE_6X5),
                       ('20_mid', SQUARE_5)], [('20_easy', SQUARE_6), ('18_easy_6', WIDE_6X5)])
LEVELS += block(8, 9, [('24_easy', WIDE_6X5), ('26_mid_6', SQUARE_5), ('20_mid', WIDE_6X5_SHOES),
                       ('16_mid_6', SQUARE_5_LOCKED)], [('20_easy', SQUARE_6), ('20_easy_6', WIDE_6X5)])
LEVELS += block(9, 9, [('20_mid', SQUARE_5), ('24_easy', WIDE_6X5), ('26_mid', WIDE_6X5_SHOES),
                       ('18_mid_6', SQUARE_5_SALE)], [('20_easy', SQUARE_6), ('20_easy_6', WIDE_6X5_SHOES)])
LEVELS += block(10, 9, [('26_mid_6', SQUARE_5), ('24_mid', SQUARE_6), ('20_mid', SQUARE_5),
                        ('26_mid', WIDE_6X5_SHOES)], [('22_easy', SQUARE_6), ('20_easy_6', WIDE_6X5)])
LEVELS += block(11, 9, [('24_easy', WIDE_6X5), ('26_mid', WIDE_6X5_SHOES), ('18_mid_6', SQUARE_5_SALE),
                        ('24_mid', SQUARE_6)], [('22_easy', SQUARE_6), ('22_easy_6', WIDE_6X5_SHOES)])
LEVELS += block(12, 9, [('20_mid', WIDE_6X5_SHOES), ('24_easy', WIDE_6X5), ('26_mid_6', SQUARE_5),
                        ('16_mid_6', SQUARE_5_LOCKED)], [('24_easy', SQUARE_6), ('22_easy_6', WIDE_6X5)])

# After the last level the cycle takes level 1's board and goal again, level 2's after that, and
# so on; the colour count of every level past the table is this one.
COLOR_LIMIT = 9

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


def set_scalar(text, key, value):
    pattern = re.compile(r'("' + key + r'"\s*:\s*)[^,\n}]+')
    if not pattern.search(text):
        raise SystemExit(f'scene.json has no field {key}')
    return pattern.sub(lambda m: m.group(1) + json_item(value), text, count=1)


def main():
    assets = 'assets'
    if len(sys.argv) == 3 and sys.argv[1] == '--assets':
        assets = sys.argv[2]
    elif len(sys.argv) != 1:
        raise SystemExit('usage: python3 tools/levels.py [--assets DIR]')
    folder = os.path.join(assets, 'levels')
    os.makedirs(folder, exist_ok=True)
    # Images of a longer set written before would stay behind unlisted.
    for old in os.listdir(folder):
        if re.fullmatch(r'level\d+\.png', old):
            os.remove(os.path.join(folder, old))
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
    text = set_scalar(text, 'maxColorCountLimit', COLOR_LIMIT)
    with open(scene, 'w') as f:
        f.write(text)
    print(f'wrote {len(LEVELS)} levels')


if __name__ == '__main__':
    main()
