#!/usr/bin/env python3
"""Serves build/web/ over HTTP: scripts/web-serve.py [--host ADDR] [--port N] [--dir DIR] [--quiet] [--log FILE]

Each file goes out in the smallest form the browser accepts that the build made beside it (NAME.br for
brotli, NAME.gz for gzip), with its own content type. Files whose names carry their content's hash
(index.3f2a9c01d4e5.wasm) never change and are cached for a year; the rest (the page, its service worker)
are revalidated on every visit and answered "304 Not Modified" while they are unchanged.
--log appends one JSON line per response (path, status, body bytes, encoding), for the browser test.
Prints the address once it listens (port 0 picks a free one)."""
import argparse
import email.utils
import hashlib
import http.server
import json
import os
import posixpath
import re
import sys
import threading
import urllib.parse

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
         ".wasm": "application/wasm", ".data": "application/octet-stream",
         ".webmanifest": "application/manifest+json", ".json": "application/json",
         ".png": "image/png", ".svg": "image/svg+xml", ".txt": "text/plain; charset=utf-8"}
HASHED = re.compile(r"\.[0-9a-f]{12}\.[a-z]+$")
YEAR = "public, max-age=31536000, immutable"
REVALIDATE = "no-cache"


def accepted(header):
    """The encodings an Accept-Encoding header allows (q=0 refuses one)."""
    out = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        q = 1.0
        m = re.search(r"q\s*=\s*([0-9.]+)", params)
        if m:
            try:
                q = float(m.group(1))
            except ValueError:
                q = 0.0
        if name and q > 0:
            out.add(name.strip().lower())
    return out


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "quillora-web"

    def do_GET(self):
        self.respond(body=True)

    def do_HEAD(self):
        self.respond(body=False)

    def resolve(self):
        """The file a request path names inside the served folder, or None."""
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        path = posixpath.normpath(path)
        parts = [p for p in path.split("/") if p and p not in (".", "..")]
        full = os.path.join(self.server.root, *parts)
        if os.path.isdir(full):
            full = os.path.join(full, "index.html")
        real = os.path.realpath(full)
        if not (real == self.server.root or real.startswith(self.server.root + os.sep)):
            return None
        return real if os.path.isfile(real) else None

    def respond(self, body):
        full = self.resolve()
        if not full or full.endswith((".gz", ".br")):
            return self.plain(404, "not found\n", body)
        name = os.path.basename(full)
        ctype = TYPES.get(os.path.splitext(name)[1], "application/octet-stream")
        encodings = accepted(self.headers.get("Accept-Encoding"))
        send, encoding = full, None
        for enc, ext in (("br", ".br"), ("gzip", ".gz")):
            if enc in encodings and os.path.isfile(full + ext):
                send, encoding = full + ext, enc
                break
        st = os.stat(send)
        tag = '"' + hashlib.sha1(f"{send}:{st.st_size}:{st.st_mtime_ns}".encode()).hexdigest()[:16] + '"'
        headers = {"Content-Type": ctype, "ETag": tag, "Vary": "Accept-Encoding",
                   "Last-Modified": email.utils.formatdate(st.st_mtime, usegmt=True),
                   "Cache-Control": YEAR if HASHED.search(name) else REVALIDATE}
        if name == "sw.js":
            headers["Service-Worker-Allowed"] = "/"
        if encoding:
            headers["Content-Encoding"] = encoding
        if tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            for k, v in headers.items():
                if k not in ("Content-Type", "Content-Encoding"):
                    self.send_header(k, v)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return self.record(304, 0, encoding)
        self.send_response(200)
        for k, v in headers.items():
            self.send_header(k, v)
        self.send_header("Content-Length", str(st.st_size))
        self.end_headers()
        sent = 0
        if body:
            with open(send, "rb") as f:
                while chunk := f.read(1 << 16):
                    self.wfile.write(chunk)
                    sent += len(chunk)
        self.record(200, sent, encoding)

    def plain(self, code, text, body):
        data = text.encode()
        self.send_response(code)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        if body:
            self.wfile.write(data)
        self.record(code, len(data) if body else 0, None)

    def record(self, status, size, encoding):
        if not self.server.log:
            return
        line = json.dumps({"path": urllib.parse.urlsplit(self.path).path, "status": status, "bytes": size,
                           "encoding": encoding or "identity"})
        with self.server.log_lock:
            with open(self.server.log, "a") as f:
                f.write(line + "\n")

    def log_message(self, fmt, *args):
        if not self.server.quiet:
            super().log_message(fmt, *args)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--host", default="127.0.0.1")
    ap.add_argument("--port", type=int, default=8080)
    ap.add_argument("--dir", default="build/web")
    ap.add_argument("--quiet", action="store_true")
    ap.add_argument("--log", help="append a JSON line per response to this file")
    a = ap.parse_args()
    if not os.path.isfile(os.path.join(a.dir, "index.html")):
        print(f"web: {a.dir}/index.html is missing; build the page first (scripts/web.sh --build-only)",
              file=sys.stderr)
        return 1
    server = http.server.ThreadingHTTPServer((a.host, a.port), Handler)
    server.daemon_threads = True
    server.root = os.path.realpath(a.dir)
    server.quiet = a.quiet
    server.log = a.log
    server.log_lock = threading.Lock()
    host = "localhost" if a.host in ("127.0.0.1", "0.0.0.0", "") else a.host
    print(f"web: serving {a.dir} at http://{host}:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
