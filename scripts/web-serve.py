#!/usr/bin/env python3
"""Serves build/web/ over HTTP: scripts/web-serve.py [--host ADDR] [--port N] [--dir DIR]

WebAssembly needs its own content type; nothing is cached, so a rebuilt page is what a reload gets.
Prints the address once it listens (port 0 picks a free one)."""
import argparse
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".data": "application/octet-stream",
                      ".js": "text/javascript", ".html": "text/html; charset=utf-8"}

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, fmt, *args):
        if not self.server.quiet:
            super().log_message(fmt, *args)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--host", default="127.0.0.1")
    ap.add_argument("--port", type=int, default=8080)
    ap.add_argument("--dir", default="build/web")
    ap.add_argument("--quiet", action="store_true")
    a = ap.parse_args()
    server = http.server.ThreadingHTTPServer((a.host, a.port), functools.partial(Handler, directory=a.dir))
    server.quiet = a.quiet
    host = "localhost" if a.host in ("127.0.0.1", "0.0.0.0", "") else a.host
    print(f"web: serving {a.dir} at http://{host}:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
