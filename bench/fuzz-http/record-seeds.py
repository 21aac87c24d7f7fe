#!/usr/bin/env python3
"""Records real replies of stock web servers on loopback as the HTTP fuzzer's seeds: Python's
http.server over real files (a page, a missing page, a folder's redirect and listing, a page not
modified since a date) and Node's http module, which sends chunked bodies and redirects of its own
making. Each reply is stored byte for byte as it came off the wire.

  record-seeds.py <seed folder> <page> <text file>
"""
import http.server
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import functools

LOOPBACK = "127.0.0.1"


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

NODE_SERVER = r"""
const http = require('http');
const fs = require('fs');
const page = fs.readFileSync(process.argv[2]);
const server = http.createServer((req, res) => {
  if (req.url === '/chunked') {
    res.setHeader('Content-Type', 'text/html');
    for (let i = 0; i < page.length; i += 3000) res.write(page.subarray(i, i + 3000));
    res.end();
  } else if (req.url === '/moved') {
    res.writeHead(302, { Location: '/chunked' });
    res.end('moved');
  } else if (req.url === '/sized') {
    res.writeHead(200, { 'Content-Type': 'text/plain', 'Content-Length': 12 });
    res.end('twelve bytes');
  } else {
    res.statusCode = 404;
    res.end('not here');
  }
});
server.listen(0, '127.0.0.1', () => console.log(server.address().port));
"""


def fetch(port, request):
    with socket.create_connection((LOOPBACK, port), timeout=10) as s:
        s.sendall(request.encode("latin-1"))
        data = b""
        while True:
            d = s.recv(65536)
            if not d:
                return data
            data += d


def main():
    out, page, text = sys.argv[1], sys.argv[2], sys.argv[3]
    os.makedirs(out, exist_ok=True)
    work = tempfile.mkdtemp()
    try:
        os.makedirs(os.path.join(work, "docs", "sub"))
        shutil.copy(page, os.path.join(work, "docs", "page.html"))
        shutil.copy(text, os.path.join(work, "docs", "sub", "text"))
        handler = functools.partial(QuietHandler, directory=os.path.join(work, "docs"))
        stock = http.server.ThreadingHTTPServer((LOOPBACK, 0), handler)
        threading.Thread(target=stock.serve_forever, daemon=True).start()
        sp = stock.server_address[1]
        replies = {
            "python-page": "GET /page.html HTTP/1.0\r\n\r\n",
            "python-missing": "GET /missing.html HTTP/1.0\r\n\r\n",
            "python-folder-redirect": "GET /sub HTTP/1.0\r\n\r\n",
            "python-folder-listing": "GET /sub/ HTTP/1.0\r\n\r\n",
            "python-not-modified": "GET /page.html HTTP/1.0\r\nIf-Modified-Since: Fri, 01 Jan 2100 00:00:00 GMT\r\n\r\n",
        }
        for name, request in replies.items():
            with open(os.path.join(out, name + ".reply"), "wb") as f:
                f.write(fetch(sp, request))
        stock.shutdown()

        node = shutil.which("node") or shutil.which("nodejs")
        if node:
            script = os.path.join(work, "server.js")
            with open(script, "w") as f:
                f.write(NODE_SERVER)
            proc = subprocess.Popen([node, script, page], stdout=subprocess.PIPE, text=True)
            try:
                np = int(proc.stdout.readline())
                for name in ("chunked", "moved", "sized"):
                    request = "GET /%s HTTP/1.1\r\nHost: fuzz.invalid\r\nConnection: close\r\n\r\n" % name
                    with open(os.path.join(out, "node-%s.reply" % name), "wb") as f:
                        f.write(fetch(np, request))
            finally:
                proc.kill()
                proc.wait()
        else:
            print("node is not installed: no chunked seeds", file=sys.stderr)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
