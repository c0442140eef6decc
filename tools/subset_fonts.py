#!/usr/bin/env python3
"""Makes the browser build's fonts: DejaVu Sans and DejaVu Sans Bold cut down to the characters the
game shows (printable ASCII and every character of the language packs), as WOFF2.

usage: subset_fonts.py FONT_FOLDER LANG_FOLDER OUT_FOLDER
"""
import json
import pathlib
import sys

from fontTools import subset

FACES = {'DejaVuSans.ttf': 'stackfall-sans.woff2', 'DejaVuSans-Bold.ttf': 'stackfall-sans-bold.woff2'}


def characters(lang_folder):
    wanted = {chr(c) for c in range(0x20, 0x7F)}

    def walk(value):
        if isinstance(value, str):
            wanted.update(value)
        elif isinstance(value, dict):
            for item in value.values():
                walk(item)
        elif isinstance(value, list):
            for item in value:
                walk(item)

    for pack in sorted(pathlib.Path(lang_folder).glob('*.json')):
        walk(json.loads(pack.read_text(encoding='utf-8')))
    return ''.join(sorted(c for c in wanted if c >= ' '))


def main():
    font_folder, lang_folder, out_folder = (pathlib.Path(p) for p in sys.argv[1:4])
    text = characters(lang_folder)
    for source, target in FACES.items():
        options = subset.Options()
        options.flavor = 'woff2'
        options.layout_features = ['kern', 'liga']
        options.hinting = False
        options.desubroutinize = True
        font = subset.load_font(str(font_folder / source), options)
        subsetter = subset.Subsetter(options)
        subsetter.populate(text=text)
        subsetter.subset(font)
        subset.save_font(font, str(out_folder / target), options)


if __name__ == '__main__':
    main()
