#!/usr/bin/env python3
"""Puts together the browser game's site: the page (site/), the game's module and the files it
loads (the web build's output), the icons, and the service worker with the build stamped in.

  web_site.py assemble MODULE_DIR ICON_DIR SITE_DIR   copy everything into SITE_DIR and stamp it
  web_site.py stamp SITE_DIR                           stamp again after a file of SITE_DIR changed

The build is the first 12 hex digits of the SHA-256 of every file of the site (the page and the
service worker as written in site/, before stamping), so any change of any file makes a new build:
a new cache name in sw.js, which browsers see as a new worker. Stamping writes the build into
index.html and sw.js, the SHA-256 of every file the worker keeps into sw.js (it checks what it
fetches against them), build.json (the build the site has now, which the page asks the server for
to find a newer one), and beside every file that compresses a brotli (.br, at its best quality) and
a gzip (.gz, level 9) copy, for a server that answers by Accept-Encoding (tools/web_serve.py does).
"""
import gzip
import hashlib
import json
import os
import shutil
import struct
import sys
import zlib

try:
    import brotli
except ImportError:
    # Debian's brotli module is Debian's Python's: another python3 first on the PATH may lack it.
    if os.path.realpath(sys.executable) != os.path.realpath('/usr/bin/python3') and os.path.exists('/usr/bin/python3'):
        os.execv('/usr/bin/python3', ['/usr/bin/python3'] + sys.argv)
    sys.stderr.write('web_site: Python\'s brotli module is missing (Debian: apt-get install python3-brotli)\n')
    sys.exit(1)

HERE = os.path.dirname(os.path.abspath(__file__))
PAGE_DIR = os.path.join(os.path.dirname(HERE), 'site')
STAMPED = ('index.html', 'sw.js')              # written from site/ with the build stamped in
PAGE_FILES = ('manifest.webmanifest',)         # copied from site/ as they are
MODULE_FILES = ('stackfall.js', 'stackfall.wasm')
# Files the module loads beside itself (the font subset and any data file).
MODULE_EXTRAS = ('.ttf', '.otf', '.woff', '.woff2', '.data', '.bin')
ICON_SIZES = (64, 192, 512)   # the page's own icon; the home screens' (in the manifest)
# Left out of the service worker's cache: the home screens' icons are fetched only when the page is
# installed (online, then), and they would add a third to what a first visit transfers.
NOT_CACHED = ('icon-192.png', 'icon-512.png')
BUILD_FILE = 'build.json'   # never cached: the page asks the server itself for it
# Compressed copies beside the files: (extension, Content-Encoding).
CODINGS = (('.br', 'br'), ('.gz', 'gzip'))
# What compresses, and brotli's mode for it; PNG, WOFF and WOFF2 are compressed already.
COMPRESSIBLE = {'.html': brotli.MODE_TEXT, '.js': brotli.MODE_TEXT, '.mjs': brotli.MODE_TEXT,
                '.css': brotli.MODE_TEXT, '.json': brotli.MODE_TEXT, '.webmanifest': brotli.MODE_TEXT,
                '.svg': brotli.MODE_TEXT, '.txt': brotli.MODE_TEXT, '.wasm': brotli.MODE_GENERIC,
                '.data': brotli.MODE_GENERIC, '.bin': brotli.MODE_GENERIC, '.ttf': brotli.MODE_FONT,
                '.otf': brotli.MODE_FONT}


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
    """Every file of the site but what stamping writes (the service worker, build.json and the
    compressed copies), as paths relative to SITE, sorted."""
    names = []
    for root, _, files in os.walk(site):
        for name in files:
            rel = os.path.relpath(os.path.join(root, name), site).replace(os.sep, '/')
            if rel not in ('sw.js', BUILD_FILE) and not rel.endswith(tuple(ext for ext, _ in CODINGS)):
                names.append(rel)
    return sorted(names)


def read(path):
    with open(path, 'rb') as f:
        return f.read()


def write(path, data):
    """Writes DATA to PATH through a new file put in its place: a server never sends half of it."""
    part = path + '.part'
    with open(part, 'wb') as f:
        f.write(data)
    os.replace(part, path)


def compress(site, name):
    """Writes NAME's compressed copies beside it, each only when it is smaller than the file."""
    path = os.path.join(site, name)
    for ext, _ in CODINGS:
        if os.path.exists(path + ext):
            os.remove(path + ext)
    mode = COMPRESSIBLE.get(os.path.splitext(name)[1])
    if mode is None:
        return
    data = read(path)
    copies = {'.br': brotli.compress(data, mode=mode, quality=11, lgwin=24),
              '.gz': gzip.compress(data, compresslevel=9, mtime=0)}
    for ext, packed in copies.items():
        if len(packed) < len(data):
            write(path + ext, packed)


def stamp(site):
    digest = hashlib.sha256()
    for name in STAMPED:
        digest.update(name.encode() + b'\0' + read(os.path.join(PAGE_DIR, name)) + b'\0')
    files = sorted(set(site_files(site)) | {'index.html'})
    for name in files:
        if name not in STAMPED:
            digest.update(name.encode() + b'\0' + read(os.path.join(site, name)) + b'\0')
    build = digest.hexdigest()[:12]

    def stamped(name, kept=None):
        with open(os.path.join(PAGE_DIR, name), encoding='utf-8') as f:
            text = f.read().replace('__STACKFALL_BUILD__', build)
        if kept is not None:
            text = text.replace('__STACKFALL_FILES__', json.dumps(kept, indent=0, sort_keys=True))
        return text.encode('utf-8')

    # The worker's files and their digests: index.html as stamped, the others as they are. The
    # compressed copies are written before build.json, which tells pages that a new build is there.
    write(os.path.join(site, 'index.html'), stamped('index.html'))
    kept = {name: hashlib.sha256(read(os.path.join(site, name))).hexdigest()
            for name in files if name not in NOT_CACHED}
    write(os.path.join(site, 'sw.js'), stamped('sw.js', kept))
    for name in files + ['sw.js']:
        compress(site, name)
    write(os.path.join(site, BUILD_FILE), (json.dumps({'build': build}) + '\n').encode())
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
