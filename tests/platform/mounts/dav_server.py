#!/usr/bin/python3
"""A WebDAV share just large enough for gvfs to mount: one folder holding hello.txt,
behind Basic authentication. Prints its port, then serves until stdin closes."""

import base64
import http.server
import sys
import threading

USER, PASSWORD = sys.argv[1], sys.argv[2]
CONTENT = b"hello\n"
FOLDER = """<D:response><D:href>/</D:href><D:propstat><D:prop>
<D:resourcetype><D:collection/></D:resourcetype><D:displayname>share</D:displayname>
</D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>"""
FILE = """<D:response><D:href>/hello.txt</D:href><D:propstat><D:prop>
<D:resourcetype/><D:getcontentlength>%d</D:getcontentlength>
<D:getcontenttype>text/plain</D:getcontenttype>
</D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>""" % len(CONTENT)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def authorised(self):
        expected = "Basic " + base64.b64encode(f"{USER}:{PASSWORD}".encode()).decode()
        if self.headers.get("Authorization") == expected:
            return True
        self.send_response(401)
        self.send_header("WWW-Authenticate", 'Basic realm="share"')
        self.send_header("Content-Length", "0")
        self.end_headers()
        return False

    def drain(self):
        length = int(self.headers.get("Content-Length") or 0)
        if length:
            self.rfile.read(length)

    def reply(self, status, body=b"", kind="text/plain"):
        self.send_response(status)
        self.send_header("DAV", "1")
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def do_OPTIONS(self):
        self.drain()
        if self.authorised():
            self.send_response(200)
            self.send_header("DAV", "1")
            self.send_header("Allow", "OPTIONS, GET, HEAD, PROPFIND")
            self.send_header("Content-Length", "0")
            self.end_headers()

    def do_PROPFIND(self):
        self.drain()
        if not self.authorised():
            return
        path = self.path.rstrip("/") or "/"
        if path == "/":
            responses = FOLDER + (FILE if self.headers.get("Depth", "1") != "0" else "")
        elif path == "/hello.txt":
            responses = FILE
        else:
            return self.reply(404)
        body = ('<?xml version="1.0" encoding="utf-8"?><D:multistatus xmlns:D="DAV:">'
                + responses + "</D:multistatus>").encode()
        self.reply(207, body, 'application/xml; charset="utf-8"')

    def do_GET(self):
        if self.authorised():
            self.reply(200, CONTENT) if self.path == "/hello.txt" else self.reply(404)

    do_HEAD = do_GET


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
threading.Thread(target=server.serve_forever, daemon=True).start()
print(server.server_address[1], flush=True)
sys.stdin.read()
server.shutdown()
