#!/usr/bin/env python3
"""Writes the level images of the tests' own assets (tests/data/assets), so that tests of
particular boards do not change when the shipped level set is tuned. Legend as tools/levels.py.
Run from the repository root: python3 tests/data/make_test_levels.py
"""
import importlib.util
import os

loader = importlib.util.spec_from_file_location('levels', os.path.join('tools', 'levels.py'))
levels = importlib.util.module_from_spec(loader)
loader.loader.exec_module(levels)

TEST_LEVELS = [
    ["....", "....", "...."],                                  # 1: the tutorial board
    ["....", "....", "....", "...."],                          # 2: plain 4x4
    [".....", ".....", "..R..", ".....", "....."],             # 3: one shoe at the start
    ["#...#", ".....", ".....", ".....", "$...$"],             # 4: holes above, tiles for sale below
    [".....", ".R.R.", ".....", "..2..", "$...$"],             # 5: shoes at the start, a locked tile
    [".....", ".R.R.", ".....", ".....", "....."],             # 6: shoes at the start for swaps
    ["$..", "..."],                                            # 7: too small for its goal: lost
]

os.makedirs('tests/data/assets/levels', exist_ok=True)
for i, rows in enumerate(TEST_LEVELS, start=1):
    levels.write_png(f'tests/data/assets/levels/level{i:02d}.png', rows)
print(f'wrote {len(TEST_LEVELS)} test levels')
