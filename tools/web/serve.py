#!/usr/bin/env python3
"""Serves a folder on 127.0.0.1 for the browser smoke test and keeps the
reports the page posts to /qm-report?NAME as REPORT_DIR/NAME.json.

    serve.py ROOT REPORT_DIR PORT_FILE
The port is picked by the system and written to PORT_FILE. Like a server
set up as docs/platforms.md says, it sends a file's gzip form (NAME.gz
beside it) to a browser that accepts gzip. What it sent (bytes by file,
of the last transfer, and the addresses it had no file for) is kept in
REPORT_DIR/served.json."""
import http.server
import json
import os
import sys
import threading

root, report_dir, port_file = sys.argv[1:4]
served = {"bytes": {}, "missing": []}
served_lock = threading.Lock()


def note(path, size=None):
    with served_lock:
        if size is None:
            served["missing"].append(path)
        else:
            served["bytes"][path] = size
        with open(os.path.join(report_dir, "served.json.part"), "w") as out:
            json.dump(served, out)
        os.replace(os.path.join(report_dir, "served.json.part"), os.path.join(report_dir, "served.json"))


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=root, **kwargs)

    def do_GET(self):
        path = self.path.partition("?")[0]
        file = self.translate_path(path)
        if os.path.isdir(file):
            file = os.path.join(file, "index.html")
        if not os.path.isfile(file):
            note(path)
            self.send_error(404)
            return
        body_file = file
        gzipped = "gzip" in self.headers.get("Accept-Encoding", "") and os.path.isfile(file + ".gz")
        if gzipped:
            body_file = file + ".gz"
        with open(body_file, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(file))
        if gzipped:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
        note(path, len(body))

    def do_POST(self):
        path, _, name = self.path.partition("?")
        if path != "/qm-report" or not name.isalnum():
            self.send_error(404)
            return
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(min(length, 64 << 20))
        report_file = os.path.join(report_dir, name + ".json")
        with open(report_file + ".part", "wb") as out:
            out.write(body)
        os.replace(report_file + ".part", report_file)
        self.send_response(204)
        self.end_headers()

    def log_message(self, *args):
        pass


Handler.extensions_map[".wasm"] = "application/wasm"
Handler.extensions_map[".svg"] = "image/svg+xml"
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
with open(port_file, "w") as out:
    out.write(str(server.server_address[1]))
server.serve_forever()
