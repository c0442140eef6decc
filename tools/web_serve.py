#!/usr/bin/env python3
"""Serves the browser game's site on this machine only (127.0.0.1), for playing and the tests.

  web_serve.py [--port N] [--quiet] SITE_DIR

--port: default 8080, or a free port when 8080 is taken; 0 asks for any free port.

Prints "Stackfall: http://127.0.0.1:PORT/ ..." once it listens. Every answer says "no-cache": the
browser asks again each time (and gets 304 when nothing changed), so a new build and a new service
worker are seen at the next load; the service worker keeps the files for offline starts.
"""
import argparse
import errno
import functools
import http.server
import sys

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


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES)
    quiet = False

    def end_headers(self):
        self.send_header('Cache-Control', 'no-cache')
        self.send_header('X-Content-Type-Options', 'nosniff')
        super().end_headers()

    def log_message(self, format, *args):
        if not self.quiet:
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description='Serve the Stackfall site on 127.0.0.1.')
    parser.add_argument('--port', type=int, default=8080)
    parser.add_argument('--quiet', action='store_true', help='log no requests')
    parser.add_argument('site')
    args = parser.parse_args()
    Handler.quiet = args.quiet
    handler = functools.partial(Handler, directory=args.site)
    ports = [args.port, 0] if args.port == 8080 else [args.port]
    for port in ports:
        try:
            server = http.server.ThreadingHTTPServer(('127.0.0.1', port), handler)
            break
        except OSError as error:
            if error.errno != errno.EADDRINUSE or port == ports[-1]:
                sys.stderr.write('web_serve: cannot listen on 127.0.0.1:%d: %s\n' % (port, error.strerror))
                return 1
    print('Stackfall: http://127.0.0.1:%d/  (open it in a browser; Ctrl+C stops the server)'
          % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == '__main__':
    sys.exit(main())
