#!/usr/bin/env python3
"""Puts together the browser game's site: the page (web/), the game's module and the files it
loads (the web build's output), the icons, and the service worker with the build stamped in.

  web_site.py assemble MODULE_DIR ICON_DIR SITE_DIR   copy everything into SITE_DIR and stamp it
  web_site.py stamp SITE_DIR                           stamp again after a file of SITE_DIR changed

The build is the first 12 hex digits of the SHA-256 of every file of the site (the page and the
service worker as written in web/, before stamping), so any change of any file makes a new build:
a new cache name in sw.js, which browsers see as a new worker.
"""
import hashlib
import json
import os
import shutil
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
PAGE_DIR = os.path.join(os.path.dirname(HERE), 'web')
STAMPED = ('index.html', 'sw.js')              # written from web/ with the build stamped in
PAGE_FILES = ('manifest.webmanifest',)         # copied from web/ as they are
MODULE_FILES = ('stackfall.js', 'stackfall.wasm')
# Files the module loads beside itself (the font subset and any data file).
MODULE_EXTRAS = ('.ttf', '.otf', '.woff', '.woff2', '.data', '.bin')
ICON_SIZES = (64, 192, 512)   # the page's own icon; the home screens' (in the manifest)
# Left out of the service worker's cache: the home screens' icons are fetched only when the page is
# installed (online, then), and they would add a third to what a first visit transfers.
NOT_CACHED = ('icon-192.png', 'icon-512.png')


def fail(message):
    sys.stderr.write('web_site: %s\n' % message)
    sys.exit(1)


def recompress_png(data):
    """The same PNG with its image data deflated at level 9 (the game's writer stores it raw)."""
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('not a PNG')
    chunks, idat, pos = [], b'', 8
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IDAT':
            idat += body
        else:
            chunks.append((kind, body))
    out = bytearray(data[:8])

    def put(kind, body):
        out.extend(struct.pack('>I', len(body)) + kind + body)
        out.extend(struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff))

    for kind, body in chunks:
        if kind == b'IEND':
            put(b'IDAT', zlib.compress(zlib.decompress(idat), 9))
        put(kind, body)
    return bytes(out)


def site_files(site):
    """Every file of the site but the service worker, as paths relative to SITE, sorted."""
    names = []
    for root, _, files in os.walk(site):
        for name in files:
            rel = os.path.relpath(os.path.join(root, name), site).replace(os.sep, '/')
            if rel != 'sw.js':
                names.append(rel)
    return sorted(names)


def stamp(site):
    digest = hashlib.sha256()
    for name in STAMPED:
        with open(os.path.join(PAGE_DIR, name), 'rb') as f:
            digest.update(name.encode() + b'\0' + f.read() + b'\0')
    files = sorted(set(site_files(site)) | {'index.html'})
    for name in files:
        if name not in STAMPED:
            with open(os.path.join(site, name), 'rb') as f:
                digest.update(name.encode() + b'\0' + f.read() + b'\0')
    build = digest.hexdigest()[:12]
    for name in STAMPED:
        with open(os.path.join(PAGE_DIR, name), encoding='utf-8') as f:
            text = f.read()
        text = text.replace('__STACKFALL_BUILD__', build)
        text = text.replace('__STACKFALL_FILES__', json.dumps([f for f in files if f not in NOT_CACHED]))
        with open(os.path.join(site, name), 'w', encoding='utf-8') as f:
            f.write(text)
    return build


def assemble(module_dir, icon_dir, site):
    for name in MODULE_FILES:
        if not os.path.isfile(os.path.join(module_dir, name)):
            fail('%s is missing: build the web preset first (cmake --build --preset web)'
                 % os.path.join(module_dir, name))
    if os.path.isdir(site):
        shutil.rmtree(site)
    os.makedirs(site)
    for name in sorted(os.listdir(module_dir)):
        path = os.path.join(module_dir, name)
        if os.path.isfile(path) and (name in MODULE_FILES or name.endswith(MODULE_EXTRAS)):
            shutil.copyfile(path, os.path.join(site, name))
    for name in PAGE_FILES:
        shutil.copyfile(os.path.join(PAGE_DIR, name), os.path.join(site, name))
    for size in ICON_SIZES:
        name = 'icon-%d.png' % size
        try:
            with open(os.path.join(icon_dir, name), 'rb') as f:
                data = recompress_png(f.read())
        except (OSError, ValueError) as error:
            fail('cannot use the icon %s: %s' % (os.path.join(icon_dir, name), error))
        with open(os.path.join(site, name), 'wb') as f:
            f.write(data)
    return stamp(site)


def main(argv):
    if len(argv) == 5 and argv[1] == 'assemble':
        build = assemble(argv[2], argv[3], argv[4])
    elif len(argv) == 3 and argv[1] == 'stamp':
        build = stamp(argv[2])
    else:
        sys.stderr.write(__doc__)
        return 2
    print(build)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
