#!/usr/bin/env python3
"""Serves the browser game's site on this machine only (127.0.0.1), for playing and the tests, or with
--lan to the devices of this machine's network too (a phone on the same Wi-Fi, for trying the game).

  web_serve.py [--port N] [--lan] [--quiet] [--transfer-log FILE] SITE_DIR

--port: default 8080, or a free port when 8080 is taken; 0 asks for any free port.
--lan: listens on every address of the machine and prints the address for the network. Over plain
  http another device gets only what a browser gives any page (see LAN_NOTE); a site for players is
  published on an HTTPS host (README.md, "Publishing the browser game").
--transfer-log: appends a JSON line for every answer: the path asked for, the status, the
  Content-Encoding sent and the bytes sent (head and body), for bench/browser/measure.mjs.

Prints "Stackfall: http://127.0.0.1:PORT/ ..." once it listens. A file with a compressed copy beside
it (FILE.br, FILE.gz: tools/web_site.py writes them) is sent as that copy when the request's
Accept-Encoding takes it, brotli first, with Content-Encoding and "Vary: Accept-Encoding"; the
Content-Type is the file's own. Every answer has an ETag from the bytes sent (so each encoding has
its own) and says "no-cache": the browser asks again each time with If-None-Match and gets 304 when
nothing changed, however soon after the last change; the service worker keeps the files for offline
starts.
"""
import argparse
import errno
import functools
import hashlib
import http.server
import io
import json
import os
import socket
import sys
import threading
import urllib.parse

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json',
    '.json': 'application/json',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
    '.ttf': 'font/ttf',
    '.otf': 'font/otf',
    '.woff': 'font/woff',
    '.woff2': 'font/woff2',
    '.data': 'application/octet-stream',
    '.bin': 'application/octet-stream',
}


# Compressed copies a file may have beside it, in the order they are preferred.
CODINGS = (('br', '.br'), ('gzip', '.gz'))


def accepted_codings(header):
    """The content codings an Accept-Encoding value takes (a q-value above 0), lowercased."""
    weights = {}
    for part in (header or '').split(','):
        name, _, params = part.partition(';')
        name = name.strip().lower()
        if not name:
            continue
        weight = 1.0
        for param in params.split(';'):
            key, _, value = param.partition('=')
            if key.strip().lower() == 'q':
                try:
                    weight = float(value)
                except ValueError:
                    weight = 0.0
        weights[name] = weight
    star = weights.get('*', 0.0) > 0
    return {name for name, _ in CODINGS if weights.get(name, 1.0 if star else 0.0) > 0}


def etag_matches(header, etag):
    """Whether an If-None-Match value names ETAG (weak comparison) or is "*"."""
    tags = [tag.strip() for tag in header.split(',') if tag.strip()]
    return any(tag == '*' or (tag[2:] if tag.startswith('W/') else tag) == etag for tag in tags)


class Handler(http.server.SimpleHTTPRequestHandler):
    # HTTP/1.1: browsers take an ETag as a validator only from an HTTP/1.1 answer (and the
    # connection is kept for the next request).
    protocol_version = 'HTTP/1.1'
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES)
    quiet = False
    transfer_log = None
    transfer_lock = threading.Lock()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not urllib.parse.urlsplit(self.path).path.endswith('/'):
                return super().send_head()   # the redirect to the folder's address with a slash
            path = os.path.join(path, 'index.html')
        if not os.path.isfile(path):
            self.send_error(404, 'File not found')
            return None
        variants = [(coding, path + ext) for coding, ext in CODINGS if os.path.isfile(path + ext)]
        taken = accepted_codings(self.headers.get('Accept-Encoding'))
        coding, sent = next(((c, p) for c, p in variants if c in taken), (None, path))
        try:
            with open(sent, 'rb') as f:
                data = f.read()
        except OSError:
            self.send_error(404, 'File not found')
            return None
        etag = '"%s"' % hashlib.sha256(data).hexdigest()[:24]
        self.sent_coding = coding
        if etag_matches(self.headers.get('If-None-Match', ''), etag):
            self.send_response(304)
            self.send_representation_headers(etag, variants, coding)
            self.end_headers()
            return None
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        self.send_header('Content-Length', str(len(data)))
        self.send_representation_headers(etag, variants, coding)
        self.end_headers()
        self.body_bytes = len(data)
        return io.BytesIO(data)

    def send_representation_headers(self, etag, variants, coding):
        self.send_header('ETag', etag)
        if variants:
            self.send_header('Vary', 'Accept-Encoding')
        if coding:
            self.send_header('Content-Encoding', coding)

    def end_headers(self):
        self.send_header('Cache-Control', 'no-cache')
        self.send_header('X-Content-Type-Options', 'nosniff')
        super().end_headers()

    def flush_headers(self):
        self.head_bytes = getattr(self, 'head_bytes', 0) + sum(map(len, getattr(self, '_headers_buffer', [])))
        super().flush_headers()

    def handle_one_request(self):
        self.head_bytes = self.body_bytes = 0
        self.sent_coding = None
        self.status = None
        super().handle_one_request()
        if self.transfer_log and self.status is not None:
            entry = {'path': self.path, 'status': self.status, 'encoding': self.sent_coding,
                     'head': self.head_bytes, 'body': self.body_bytes if self.command != 'HEAD' else 0}
            with self.transfer_lock, open(self.transfer_log, 'a', encoding='utf-8') as log:
                log.write(json.dumps(entry) + '\n')

    def send_response(self, code, message=None):
        self.status = code
        super().send_response(code, message)

    def log_message(self, format, *args):
        if not self.quiet:
            super().log_message(format, *args)


# What another device gets over plain http: a browser gives some of the web only to a secure page
# (https, or localhost on the device itself).
LAN_NOTE = (
    '  Over plain http a phone plays the game: touch, sound, its settings and saved game kept.\n'
    '  A browser gives some things only to https pages (and to localhost on this machine), so the\n'
    '  phone has no offline start or update check (service worker), About > Share copies the link\n'
    '  instead of opening the share sheet, and the sound plays without an audio worklet. Vibration\n'
    '  works over http in Chromium\'s browsers; another browser may keep it for https pages.\n'
    '  For all of it, publish the site on an HTTPS host (README.md).\n')


def lan_addresses():
    """This machine's IPv4 addresses for its network, the one of its default route first."""
    found = []
    probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    try:
        probe.connect(('10.255.255.255', 1))  # no packet is sent: this only picks the route
        found.append(probe.getsockname()[0])
    except OSError:
        pass
    finally:
        probe.close()
    try:
        for info in socket.getaddrinfo(socket.gethostname(), None, socket.AF_INET):
            found.append(info[4][0])
    except OSError:
        pass
    return list(dict.fromkeys(a for a in found if not a.startswith('127.') and a != '0.0.0.0'))


def main():
    parser = argparse.ArgumentParser(description='Serve the Stackfall site on 127.0.0.1 (or, with --lan, to the network).')
    parser.add_argument('--port', type=int, default=8080)
    parser.add_argument('--lan', action='store_true', help='listen on every address, for a phone on the same network')
    parser.add_argument('--quiet', action='store_true', help='log no requests')
    parser.add_argument('--transfer-log', help='append a JSON line per answer: path, status, encoding, bytes sent')
    parser.add_argument('site')
    args = parser.parse_args()
    Handler.quiet = args.quiet
    Handler.transfer_log = args.transfer_log
    handler = functools.partial(Handler, directory=args.site)
    ports = [args.port, 0] if args.port == 8080 else [args.port]
    host = '0.0.0.0' if args.lan else '127.0.0.1'
    for port in ports:
        try:
            server = http.server.ThreadingHTTPServer((host, port), handler)
            break
        except OSError as error:
            if error.errno != errno.EADDRINUSE or port == ports[-1]:
                sys.stderr.write('web_serve: cannot listen on %s:%d: %s\n' % (host, port, error.strerror))
                return 1
    port = server.server_address[1]
    if args.lan:
        addresses = lan_addresses()
        for address in addresses:
            print('Stackfall: http://%s:%d/  (open it on a phone on the same network; Ctrl+C stops the server)'
                  % (address, port))
        if not addresses:
            print('web_serve: this machine has no network address but its own (127.0.0.1); only it can open the game')
        print('Stackfall: http://127.0.0.1:%d/  (this machine)' % port)
        print(LAN_NOTE, end='', flush=True)
    else:
        print('Stackfall: http://127.0.0.1:%d/  (open it in a browser; Ctrl+C stops the server)' % port, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == '__main__':
    sys.exit(main())
