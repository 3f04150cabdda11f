#!/usr/bin/env python3
"""A static HTTP server on loopback standing in for the code server.

Serves a folder; a missing file gives 404. Prints "PORT <n>" once it listens
and then one "GET <path>" line per request, so tests can see what was fetched.
Side files change how a file is served: "<file>.redirect" answers 302 to the
address it holds; "<file>.trickle" holds seconds, and the file is sent one
byte after each such pause (a slow or hung server); with "<file>.nolength" the
answer carries no Content-Length and ends when the connection closes.
"""
import argparse
import functools
import http.server
import os
import sys
import time


class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, fmt, *args):
        pass

    def side_file(self, suffix):
        path = self.translate_path(self.path) + suffix
        if os.path.isfile(path):
            with open(path, "r", encoding="utf-8") as f:
                return f.read().strip()
        return None

    def send_head(self):
        print("GET " + self.path, flush=True)
        target = self.side_file(".redirect")
        if target is not None:
            self.send_response(302)
            self.send_header("Location", target)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return None
        path = self.translate_path(self.path)
        if self.side_file(".nolength") is not None and os.path.isfile(path):
            f = open(path, "rb")
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Connection", "close")
            self.end_headers()
            self.close_connection = True
            return f
        return super().send_head()

    def copyfile(self, source, outputfile):
        pause = self.side_file(".trickle")
        if pause is None:
            return super().copyfile(source, outputfile)
        try:
            while True:
                time.sleep(float(pause))
                byte = source.read(1)
                if not byte:
                    return
                outputfile.write(byte)
                outputfile.flush()
        except (BrokenPipeError, ConnectionResetError):
            pass

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()
    handler = functools.partial(Handler, directory=args.root)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    print("PORT %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    sys.exit(0)


if __name__ == "__main__":
    main()
