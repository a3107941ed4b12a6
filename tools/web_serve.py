#!/usr/bin/env python3
"""Serves the web build on a loopback port. With --log FILE, the page's test mode posts its log lines
to /log and they are appended to FILE, so a test can read what the game printed in the browser; with
--screenshot FILE, the last frame of a run with a screenshot lands there."""

import argparse
import functools
import http.server
import pathlib


class Handler(http.server.SimpleHTTPRequestHandler):
    log_file: pathlib.Path | None = None
    screenshot_file: pathlib.Path | None = None
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript", ".data": "application/octet-stream"}

    def do_POST(self):
        target = {"/log": self.log_file, "/screenshot": self.screenshot_file}.get(self.path)
        if target is None:
            self.send_error(404)
            return
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(min(length, 16 * 1024 * 1024))
        with target.open("ab" if self.path == "/log" else "wb") as out:
            out.write(body)
        self.send_response(204)
        self.end_headers()

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, format, *args):  # quiet: the test reads the game's log, not the requests
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--log", type=pathlib.Path, help="append the page's posted log lines here")
    parser.add_argument("--screenshot", type=pathlib.Path, help="write the page's posted last frame here")
    options = parser.parse_args()
    Handler.log_file = options.log
    Handler.screenshot_file = options.screenshot
    handler = functools.partial(Handler, directory=options.folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", options.port), handler) as server:
        print(f"serving {options.folder} on http://127.0.0.1:{server.server_address[1]}/", flush=True)
        server.serve_forever()


if __name__ == "__main__":
    main()
