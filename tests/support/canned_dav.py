"""A WebDAV server for tests that answers from a script, for the answers a real server
does not give on demand (failures, odd hrefs, a report cut short).

Usage: canned_dav.py ANSWERS.json REQUESTS.jsonl

ANSWERS.json maps "METHOD PATH DEPTH" (DEPTH is the Depth header, "" when none) to a list of
answers {"status": 207, "headers": {...}, "body": "..."}; each request takes the next answer
of its list, and the last one stays. "METHOD * DEPTH" answers every path without an answer of
its own. A request with no answer gets 404. Every request is appended to REQUESTS.jsonl as
{"method", "path", "depth", "agent", "body"} before it is answered.

An answer may also have "seconds_per_byte": its body then goes out one byte at a time with that
pause between bytes (a server that dribbles), or "exit": true: the server ends at once, without
an answer (a server killed mid-round).

Binds 127.0.0.1 on a free port and prints "ready <port>" once it accepts connections.
"""

import json
import os
import sys
import time
from http.server import BaseHTTPRequestHandler, HTTPServer


class Handler(BaseHTTPRequestHandler):
    def answer(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length).decode("utf-8", "replace")
        depth = self.headers.get("Depth") or ""
        with open(sys.argv[2], "a", encoding="utf-8") as log:
            log.write(json.dumps({"method": self.command, "path": self.path, "depth": depth,
                                  "agent": self.headers.get("User-Agent") or "",
                                  "body": body}) + "\n")
        with open(sys.argv[1], encoding="utf-8") as script:
            answers = json.load(script)
        key = "%s %s %s" % (self.command, self.path, depth)
        if key not in answers:
            key = "%s * %s" % (self.command, depth)
        queue = answers.get(key) or [{"status": 404, "body": ""}]
        reply = queue[0]
        if len(queue) > 1:
            answers[key] = queue[1:]
            with open(sys.argv[1], "w", encoding="utf-8") as script:
                json.dump(answers, script)
        if reply.get("exit"):
            os._exit(0)
        data = reply.get("body", "").encode("utf-8")
        self.send_response(reply["status"])
        for name, value in reply.get("headers", {}).items():
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        pause = reply.get("seconds_per_byte")
        if not pause:
            self.wfile.write(data)
            return
        for i in range(len(data)):
            self.wfile.write(data[i:i + 1])
            self.wfile.flush()
            time.sleep(pause)

    do_GET = do_PUT = do_DELETE = do_PROPFIND = do_REPORT = answer

    def log_message(self, format, *args):
        pass


server = HTTPServer(("127.0.0.1", 0), Handler)
print("ready %d" % server.server_address[1], flush=True)
server.serve_forever()
