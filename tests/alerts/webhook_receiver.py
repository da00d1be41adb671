#!/ usr / bin / env python3
"""A small HTTP receiver for the alert webhook tests: listens on 127.0.0.1 (a free port, printed on the first
line), answers 503 to the first FAIL requests and 204 to the rest, and writes each request into FOLDER as
NNNN.json (the body) and NNNN.sig (the X-Tribolog-Signature header, then "valid" or "invalid" as checked here
with Python's own hmac against SECRET). Ends when its standard input closes."""
import hashlib
import hmac
import http.server
import os
import sys
import threading

folder, secret, fail = sys.argv[1], sys.argv[2].encode(), int(sys.argv[3])
count = 0
lock = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        global count
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        signature = self.headers.get("X-Tribolog-Signature", "")
        expected = "sha256=" + hmac.new(secret, body, hashlib.sha256).hexdigest()
        with lock:
            count += 1
            n = count
        with open(os.path.join(folder, "%04d.json" % n), "wb") as f:
            f.write(body)
        with open(os.path.join(folder, "%04d.sig" % n), "w") as f:
            f.write(signature + "\n" + ("valid" if hmac.compare_digest(signature, expected) else "invalid") + "\n")
        self.send_response(503 if n <= fail else 204)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
sys.stdin.read()
server.shutdown()
