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


def shape(w, h, cut='rect'):
    """A board outline of w columns and h rows (top row first) with holes cut by name: 'rect'
    none; 'corners' the four corners; 'diag' two opposite corners; 'notch' the middle of the top
    and bottom rows; 'bites' the middle of the left and right columns; 'hole' the centre; 'ring'
    the centre two by two; 'steps' a stair in the top left; 'cup' a slot down from the top's
    middle; 'arch' a slot up from the bottom's middle; 'tee' the two lower corners, two cells
    wide; 'diamond' a stair in every corner; 'zig' the ends of the rows, left and right by turns."""
    g = [['.'] * w for _ in range(h)]

    def off(c, r):
        if 0 <= c < w and 0 <= r < h:
            g[r][c] = '#'

    mc, mr = (w - 1) // 2, (h - 1) // 2
    if cut in ('corners', 'diamond'):
        for c, r in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
            off(c, r)
    if cut == 'diamond':
        for c, r in ((1, 0), (w - 2, 0), (1, h - 1), (w - 2, h - 1), (0, 1), (w - 1, 1), (0, h - 2), (w - 1, h - 2)):
            off(c, r)
    if cut == 'diag':
        off(0, 0), off(w - 1, h - 1)
    if cut == 'notch':
        off(mc, 0), off(w - 1 - mc, 0), off(mc, h - 1), off(w - 1 - mc, h - 1)
    if cut == 'bites':
        off(0, mr), off(w - 1, h - 1 - mr)
    if cut == 'hole':
        off(mc, mr)
    if cut == 'ring':
        for c in (mc, mc + 1):
            for r in (mr, mr + 1):
                off(c, r)
    if cut == 'steps':
        off(0, 0), off(1, 0), off(0, 1)
    if cut == 'cup':
        for r in range(h // 2):
            off(mc, r)
    if cut == 'arch':
        for r in range(h - h // 2, h):
            off(w - 1 - mc, r)
    if cut == 'tee':
        for c in (0, 1, w - 2, w - 1) if w >= 5 else (0, w - 1):
            off(c, h - 1)
    if cut == 'zig':
        for r in range(h):
            off(0 if r % 2 == 0 else w - 1, r)
    return [''.join(row) for row in g]


def marks(rows, sale=0, locked=0, opens=2, shoes=0):
    """The same outline with tiles for sale on its edge (from the top corners inwards), locked
    tiles opening after `opens` packed boxes on its inner cells, and shoes at the start spread over
    what is left."""
    g = [list(r) for r in rows]
    h, w = len(g), len(g[0])
    edge = [(c, r) for r in (0, h - 1) for c in (0, w - 1)] + [(c, 0) for c in range(w)] + \
        [(c, h - 1) for c in range(w)]
    inner = [(c, r) for r in range(1, h - 1) for c in range(1, w - 1)]
    for c, r in edge:
        if sale and g[r][c] == '.':
            g[r][c] = '$'
            sale -= 1
    for c, r in inner[len(inner) // 3::2] + inner:
        if locked and g[r][c] == '.':
            g[r][c] = str(opens)
            locked -= 1
    free = [(c, r) for r in range(h) for c in range(w) if g[r][c] == '.']
    step = max(1, len(free) // (shoes + 1)) if shoes else 1
    for c, r in free[step - 1::step][:shoes]:
        g[r][c] = 'R'
    assert sale == 0 and locked == 0, rows
    return [''.join(r) for r in g]


def cells(rows):
    return sum(ch != '#' for row in rows for ch in row)


def B(w, h, cut='rect', **kw):
    return marks(shape(w, h, cut), **kw)


# Every level has a board, goal and colour count of its own. The set is a curve in blocks of ten:
# each block ramps up to a peak on its 5th and 10th level (block 1 peaks on its 10th only, its
# first five levels being the welcome), the level before a peak is the hardest of its stretch, and
# the level after a peak is an easy one. Colours widen from 3 to 9 over the blocks and the middle
# levels' goals grow; easy goals bring a rainbow box every other box (scene.json's
# rainbowEveryColors). Each new thing, and each new pairing of things, first comes on an easy level: the hammer
# on 3, the swap on 5, tiles for sale on 6, the shuffle on 7, a cut board with tiles for sale on
# 11, locked tiles on 7, six-slot shoes on 16, six-slot shoes with locked tiles on 21, shoes at
# the start on a six-slot board on 26, locked tiles and tiles for sale together on 31.
# Tuned with eyelet-bot report (docs/balance.md).

# The peaks: a cramped start that opens up. Three by three tiles, two of them for sale and two
# with a shoe at the start, hold the first three boxes; six locked tiles open after three packed
# boxes and six more after five, and the goal is twenty boxes of seven colours, a rainbow box every
# fifth (scene.json's rainbowEveryColors for hard goals). A good player is tested while the board is
# small, where a careless drop strands it with shoes no box asks for and most of the goal still to
# go; a hasty player loses there and again on the wide board later. About a minute and a half of
# play (35 to 40 drops) that a good player who plans wins about three times in four and a hasty one
# about three times in ten. The corner comes in six layouts and four turns, so that no two peaks
# look alike.
PEAK_GOAL, PEAK_COLORS = '20_hard', 7
CORNERS = [["$.R", "..R", "..$"], ["R.$", "R..", "$.."], ["$R.", "...", "R.$"], ["..$", "R.R", "$.."],
           ["$.R", "...", "R.$"], [".R$", "...", "$.R"]]


def peak(corner, way):
    """The peak board, three rows across the screen: the corner with the two locked strips to its
    right (way 0) or, mirrored, to its left (way 1); ways 2 and 3 turn the corner upside down."""
    if way >= 2:
        corner = corner[::-1]
    if way % 2 == 0:
        return [row + '3355' for row in corner]
    return ['5533' + row[::-1] for row in corner]


# Every fourth peak has one shoe at the start and a box more to go: easier at the start, longer on
# the wide board.
def one_shoe(corner):
    """The corner without its first shoe at the start, in reading order."""
    return '\n'.join(corner).replace('R', '.', 1).split('\n')


PEAKS = [('21_hard', PEAK_COLORS, peak(one_shoe(CORNERS[k % 6]), (k + k // 6) % 4)) if k % 4 == 3 else
         (PEAK_GOAL, PEAK_COLORS, peak(CORNERS[k % 6], (k + k // 6) % 4)) for k in range(24)]

# The levels before the peaks: small boards with a middle goal that a good player nearly always
# wins and a hasty one wins two times in five or so.
STEPS = [('6_mid', 7, [row[:c] + '#' + row[c + 1:] if r == h else row for r, row in enumerate([".....", "....."])])
         for h in (0, 1) for c in range(5)]
STEPS += [('7_mid', 7, rows) for rows in (["...#", "....", "#..."], ["#...", "....", "...#"], ["#..#", "....", "...."],
                                          ["....", "....", "#..#"], [".#..", "....", "..#."], ["..#.", "....", ".#.."],
                                          ["#...", "....", "#..."], ["...#", "....", "...#"], ["....", "#..#", "...."],
                                          [".##.", "....", "...."], ["....", "....", ".##."], ["#...", "#...", "...."])]
STEPS += [('7_mid', 6, ["...", "...", "..."]), ('6_mid', 6, ["..#", "...", "..."])]
STEPS = [STEPS[k // 2 if k % 2 == 0 else 10 + k // 2] for k in range(20)] + STEPS[20:]


LEVELS = [
    # Block 1: the welcome.
    # 1: the tutorial board. Cells 5 and 6 touch, and so do 6 and 2, so that each of the
    # tutorial's three shoes meets the one before it. Four rows, and a rainbow box as the fourth
    # box of easy goals, keep a hasty player from filling the board with finished shoes of the
    # one colour neither box asks for (on four by three with a rainbow box only every fifth box,
    # about two games in a thousand ended so).
    L('4_easy', 3, "....", "....", "....", "...."),
    L('8_easy', 3, *B(4, 4, 'corners')),
    L('10_easy', 4, *B(5, 4, 'notch', shoes=1)),
    L('12_easy', 4, *B(5, 5, 'corners', shoes=2)),
    L('14_easy', 5, *B(5, 5, 'hole', shoes=3)),
    L('12_easy', 4, *B(5, 5, 'diag', sale=2)),
    L('14_easy', 5, *B(5, 5, 'bites', locked=2, shoes=2)),
    L('12_mid', 6, *B(5, 4)),
    L('6_mid', 6, "....#", "....."),
    # 10: the first peak has every colour and a wider board to open onto (the last strip opens after
    # five boxes too), so that it plays the same when the cycle brings it back with every colour.
    L(PEAK_GOAL, 9, "$.R3355", "..R3355", "..$3355", "##55555"),
]

# The outlines the middle levels take in turn, so that a board comes back only with other marks,
# another goal or other colours.
CUTS = ['corners', 'diag', 'notch', 'bites', 'hole', 'ring', 'steps', 'cup', 'arch', 'tee', 'diamond']


def scaled(goal, rows, full):
    """The goal string with its count scaled from a full board of `full` cells to this board: by
    the square of the share of cells left, a board with holes being harder than its cells say."""
    count, rest = goal.split('_', 1)
    left = cells(rows)
    return f'{max(4, round(int(count) * (left / full) ** 2))}_{rest}'


def block(n, colors, mids, relief):
    """Block n (from 2) of the rhythm: relief, two middle levels, a step up, a peak; relief, two
    middle levels, a step up, a peak. mids: four (goal, w, h, marks) of a full board's goal;
    relief: two of the same."""
    out = []
    cut = 5 * n

    def middle(goal, w, h, kw, c):
        nonlocal cut
        cut += 1
        rows = B(w, h, CUTS[cut % len(CUTS)], **kw)
        return L(scaled(goal, rows, w * h), c, *rows)

    for half in range(2):
        r = relief[half]
        out.append(middle(r[0], r[1], r[2], r[3], colors - 1))
        for m in mids[2 * half:2 * half + 2]:
            out.append(middle(m[0], m[1], m[2], m[3], colors))
        k = 2 * n - 3 + half
        out.append(L(STEPS[k][0], STEPS[k][1], *STEPS[k][2]))
        p = PEAKS[k]
        out.append(L(p[0], p[1], *p[2]))
    return out


SALE = {'sale': 2}
LOCK = {'locked': 2}
SHOES = {'shoes': 2}
NONE = {}

LEVELS += block(2, 6, [('12_mid', 5, 5, SHOES), ('14_mid', 5, 5, LOCK), ('16_mid', 6, 5, NONE), ('12_mid', 5, 4, NONE)],
                [('10_easy', 5, 5, SALE), ('10_easy_6', 5, 5, NONE)])
LEVELS += block(3, 7, [('16_mid', 6, 5, NONE), ('16_mid_6', 5, 5, LOCK), ('18_mid', 6, 5, SHOES), ('14_mid', 5, 5, NONE)],
                [('14_easy_6', 6, 5, LOCK), ('14_easy_6', 6, 5, SHOES)])
LEVELS += block(4, 8, [('16_easy', 5, 5, SALE), ('16_mid_6', 5, 5, LOCK), ('20_mid', 6, 5, SHOES), ('24_mid', 6, 6, NONE)],
                [('14_easy', 6, 6, {'sale': 2, 'locked': 2}), ('16_easy_6', 6, 5, NONE)])
LEVELS += block(5, 8, [('16_easy', 5, 5, SALE), ('20_mid', 5, 5, NONE), ('24_easy', 6, 5, SHOES), ('18_mid_6', 5, 5, SALE)],
                [('16_easy', 6, 6, NONE), ('16_easy_6', 6, 5, SHOES)])
LEVELS += block(6, 8, [('20_mid', 5, 5, NONE), ('18_mid_6', 5, 5, SALE), ('24_mid', 6, 5, SHOES), ('10_easy_6', 4, 4, NONE)],
                [('18_easy', 6, 6, NONE), ('18_easy_6', 6, 5, NONE)])
LEVELS += block(7, 9, [('16_mid_6', 5, 5, LOCK), ('20_mid', 6, 5, SHOES), ('24_easy', 6, 5, NONE), ('20_mid', 5, 5, NONE)],
                [('20_easy', 6, 6, NONE), ('18_easy_6', 6, 5, NONE)])
LEVELS += block(8, 9, [('24_easy', 6, 5, NONE), ('20_mid_6', 5, 5, NONE), ('20_mid', 6, 5, SHOES), ('16_mid_6', 5, 5, LOCK)],
                [('20_easy', 6, 6, NONE), ('20_easy_6', 6, 5, NONE)])
LEVELS += block(9, 9, [('20_mid', 5, 5, NONE), ('24_easy', 6, 5, NONE), ('26_mid', 6, 5, SHOES), ('16_mid_6', 5, 5, SALE)],
                [('20_easy', 6, 6, NONE), ('20_easy_6', 6, 5, SHOES)])
LEVELS += block(10, 9, [('24_mid_6', 5, 5, NONE), ('24_mid', 6, 6, NONE), ('20_mid', 5, 5, NONE), ('26_mid', 6, 5, SHOES)],
                [('22_easy', 6, 6, NONE), ('20_easy_6', 6, 5, NONE)])
LEVELS += block(11, 9, [('24_easy', 6, 5, NONE), ('26_mid', 6, 5, SHOES), ('16_mid_6', 5, 5, SALE), ('24_mid', 6, 6, NONE)],
                [('22_easy', 6, 6, NONE), ('22_easy_6', 6, 5, SHOES)])
LEVELS += block(12, 9, [('21_mid', 6, 5, SHOES), ('24_easy', 6, 5, NONE), ('22_mid_6', 5, 5, NONE), ('16_mid_6', 5, 5, LOCK)],
                [('24_easy', 6, 6, {'locked': 2, 'shoes': 2}), ('22_easy_6', 6, 5, NONE)])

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
