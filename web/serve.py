#!/usr/bin/env python3
"""Serves the web build on 127.0.0.1 (make web-serve): the folder given, .wasm as application/wasm,
and no caching, so a rebuilt game is what the next reload gets."""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript', '.data': 'application/octet-stream'}

    def end_headers(self):
        self.send_header('Cache-Control', 'no-store')
        super().end_headers()

    def log_message(self, fmt, *args):
        if '-q' not in sys.argv:
            super().log_message(fmt, *args)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else 'build-web/dist'
    port = int(sys.argv[2]) if len(sys.argv) > 2 and sys.argv[2] != '-q' else 8080
    server = http.server.ThreadingHTTPServer(('127.0.0.1', port), functools.partial(Handler, directory=folder))
    print(f'Splash Brawl on http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C stops)', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
