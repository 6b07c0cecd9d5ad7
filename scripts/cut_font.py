#!/usr/bin/python3
"""Cuts the game's font down for the web build: the printable ASCII range the renderer bakes, with
its kerning and no hinting. A cut font is a modified version under the SIL Open Font License, so
it takes a family name of its own (the original's name is reserved by its authors) and keeps the
copyright notice and the licence in its name table.

Usage: cut_font.py SOURCE.ttf OUTPUT.ttf FAMILY
Runs with the Python that has Debian's fonttools (python3-fonttools).
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

LICENSE = ("This Font Software is licensed under the SIL Open Font License, Version 1.1. "
           "This license is available with a FAQ at: https://openfontlicense.org")
LICENSE_URL = "https://openfontlicense.org"


def main(source, output, family):
    options = subset.Options()
    options.layout_features = ["kern"]
    options.legacy_kern = True
    options.hinting = False
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    font = TTFont(source)
    cutter = subset.Subsetter(options)
    cutter.populate(unicodes=range(0x20, 0x7F))
    cutter.subset(font)

    names = font["name"]
    style = names.getDebugName(2) or "Regular"
    renamed = {1: family, 3: f"{family} {style}; cut for the web", 4: f"{family} {style}",
               6: f"{family.replace(' ', '')}-{style}", 16: family, 17: style}
    for record in list(names.names):
        if record.nameID in renamed or record.nameID in (13, 14):
            names.removeNames(nameID=record.nameID)
    for name_id, text in renamed.items():
        names.setName(text, name_id, 3, 1, 0x409)
        names.setName(text, name_id, 1, 0, 0)
    names.setName(LICENSE, 13, 3, 1, 0x409)
    names.setName(LICENSE_URL, 14, 3, 1, 0x409)
    if not names.getDebugName(0):
        sys.exit(f"{source}: the font carries no copyright notice to keep")
    font.save(output)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
