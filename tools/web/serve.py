#!/usr/bin/env python3
"""Serves a folder on 127.0.0.1 for the browser smoke test and keeps the
reports the page posts to /qm-report?NAME as REPORT_DIR/NAME.json.

    serve.py ROOT REPORT_DIR PORT_FILE
The port is picked by the system and written to PORT_FILE."""
import http.server
import os
import sys

root, report_dir, port_file = sys.argv[1:4]


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=root, **kwargs)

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
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
with open(port_file, "w") as out:
    out.write(str(server.server_address[1]))
server.serve_forever()
