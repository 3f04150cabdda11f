#!/usr/bin/env python3
"""A static HTTP server on loopback standing in for the code server.

Serves a folder; a missing file gives 404. Prints "PORT <n>" once it listens
and then one "GET <path>" line per request, so tests can see what was fetched.
Side files change how a file is served: "<file>.redirect" answers 302 to the
address it holds; "<file>.trickle" holds seconds, and the file is sent one
byte after each such pause (a slow or hung server); with "<file>.nolength" the
answer carries no Content-Length and ends when the connection closes.
"<file>.status" holds a status code, then header lines: the file is the body of
that answer (none for 1xx, 204 and 304). "<file>.drop" holds a byte count: the
answer announces the whole file and the connection closes after that many bytes.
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
        status = self.side_file(".status")
        if status is not None:
            return self.send_status(status)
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

    def send_status(self, text):
        lines = text.splitlines()
        code = int(lines[0])
        with open(self.translate_path(self.path), "rb") as f:
            body = f.read()
        if code < 200 or code in (204, 304):
            body = b""
        # Written by hand: send_response() would add headers of its own.
        head = "HTTP/1.1 %d Status %d\r\n" % (code, code)
        for line in lines[1:]:
            head += line + "\r\n"
        if code >= 200 and code not in (204, 304):
            head += "Content-Length: %d\r\n" % len(body)
        head += "Connection: close\r\n\r\n"
        self.wfile.write(head.encode("latin-1") + body)
        self.wfile.flush()
        self.close_connection = True
        return None

    def copyfile(self, source, outputfile):
        drop = self.side_file(".drop")
        if drop is not None:
            outputfile.write(source.read(int(drop)))
            outputfile.flush()
            self.close_connection = True
            return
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
