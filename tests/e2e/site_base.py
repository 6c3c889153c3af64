"""What the game sites of the shell checks share: the port and the request
log from the command line (PORT LOG first), every GET logged as a line
before it is answered, and the answer sent with its length.

A site gives serve() its answer function, called with the request handler
and the path without its query; it returns an Answer, or None when it has
answered (or chosen not to answer) on its own.
"""
import http.server
import sys


class Answer:
    def __init__(self, body, kind="text/html; charset=utf-8", status=200, headers=()):
        self.body = body.encode() if isinstance(body, str) else body
        self.kind = kind
        self.status = status
        self.headers = list(headers)


def port_and_log():
    return int(sys.argv[1]), sys.argv[2]


def serve(answer, log_line=lambda request: request.path):
    """Serves on 127.0.0.1:PORT until killed; log_line makes a request's log
    line (by default its path and query)."""
    port, log_path = port_and_log()

    class Site(http.server.BaseHTTPRequestHandler):
        def log_message(self, *args):
            pass

        def do_GET(self):
            with open(log_path, "a") as log:
                log.write(log_line(self) + "\n")
            result = answer(self, self.path.split("?", 1)[0])
            if result is None:
                return
            self.send_response(result.status)
            for name, value in result.headers:
                self.send_header(name, value)
            if result.kind is not None:
                self.send_header("Content-Type", result.kind)
            self.send_header("Content-Length", str(len(result.body)))
            self.end_headers()
            self.wfile.write(result.body)

    http.server.ThreadingHTTPServer.allow_reuse_address = True
    # A request that is never answered must not keep the site from ending.
    http.server.ThreadingHTTPServer.daemon_threads = True
    http.server.ThreadingHTTPServer(("127.0.0.1", port), Site).serve_forever()
