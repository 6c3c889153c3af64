#!/usr/bin/env python3
"""A game site for the browser session checks, in plain colours so
screenshots can be read pixel by pixel: a login page (green) with a
"remember me" link that sets a remembered cookie and a session cookie, the
same page in blue once the remembered cookie comes back, a game page
(magenta) that reports each of its documents, and a request log with the cookies each request brought.

    session_site.py PORT LOG [--mode normal|busy|silent]

busy answers the login page with 503; silent accepts its connections and
never answers them.
"""
import http.server
import sys
import time

port = int(sys.argv[1])
log_path = sys.argv[2]
mode = sys.argv[sys.argv.index("--mode") + 1] if "--mode" in sys.argv else "normal"

PAGE = """<!DOCTYPE html><html><head><meta charset="utf-8"><title>{title}</title>
<style>html,body{{margin:0;height:100%;background:{colour}}}
a{{display:block;position:absolute;left:20px;top:20px;width:200px;height:60px;background:#1030f0}}
</style></head><body><a id="go" href="{link}">go</a></body></html>"""

LOGIN = PAGE.format(title="Login", colour="#00c853", link="/controller/remember.php")
LOGGED_IN = PAGE.format(title="Welcome back", colour="#2962ff",
                        link="/controller/enter.php?wd_entergame=1&wd_server=5")
# The game page tells the site each time a document of it runs, with an
# address no cache answers.
GAME = PAGE.format(title="S5", colour="#d81b60", link="#").replace(
    "</body>", "<script>fetch('/controller/alive.php?t=' + Date.now())</script></body>")


class Site(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        cookies = self.headers.get("Cookie", "")
        with open(log_path, "a") as log:
            log.write(self.path + " cookies=" + cookies + "\n")
        path = self.path.split("?", 1)[0]
        headers = []
        status = 200
        if path == "/controller/client.php":
            if mode == "silent":
                time.sleep(3600)
                return
            if mode == "busy":
                status, body = 503, b"<html><body>busy</body></html>"
            elif "remember=yes" in cookies:
                body = LOGGED_IN.encode()
            else:
                body = LOGIN.encode()
        elif path == "/controller/remember.php":
            headers = [("Set-Cookie", "remember=yes; Max-Age=86400; Path=/"),
                       ("Set-Cookie", "visit=1; Path=/")]
            body = LOGGED_IN.encode()
        elif path == "/controller/enter.php":
            body = GAME.encode()
        else:
            body = b"1"
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


http.server.ThreadingHTTPServer.allow_reuse_address = True
http.server.ThreadingHTTPServer.daemon_threads = True
http.server.ThreadingHTTPServer(("127.0.0.1", port), Site).serve_forever()
