#!/usr/bin/env python3
"""The server of scripts/bench: files sent with sendfile (so the server is never
the slow side of a download), the login page with a beacon its load sends, the
statistics endpoint, and a log of every request with its arrival time on the
monotonic clock.

    bench_site.py PORT ROOT LOG

Routes: /controller/client.php (the login page; its load event asks for
/bench/loaded), /controller/enter.php (the game page, which the login page's
enter link opens; its load event asks for /bench/game-loaded),
/bench/auto-enter?1 and ?0 (while on, the login page follows its enter link
by itself a moment after its load, once /bench/entering has been answered, so
no input timing is involved), /bench/auto-return?1 and ?0 (while on, the game
page goes back to the login screen by itself 0.3 s after its load, with the
page address that asks for it), /controller/istat.controller.php ("1"), /ping,
/bench/trickle (4 bytes, one each 250 ms), and the files under ROOT by their
path. Log lines: "SECONDS PATH".
"""
import http.server
import os
import sys
import threading
import time

port = int(sys.argv[1])
root = os.path.realpath(sys.argv[2])
log_path = sys.argv[3]
log_lock = threading.Lock()
auto_enter = False
auto_return = False

ENTER = b"/controller/enter.php?wd_entergame=1&wd_server=5&wd_username=zed"

LOGIN = b"""<!DOCTYPE html><html><head><meta charset="utf-8"><title>Login</title>
<style>html,body{margin:0;height:100%;background:#00c853;font-family:sans-serif}
form{position:absolute;left:300px;top:250px;background:#fff;padding:20px}
</style></head>
<body onload="fetch('/bench/loaded', {cache: 'no-store'})@FOLLOW@">
<form><p>Player <input name="user"></p><p>Password <input type="password" name="pw"></p>
<p><a id="enter" href="@ENTER@">enter</a></p></form>
</body></html>"""
# The login page's load handler, while auto-enter is on: the enter link is
# followed 1.5 s after the load, when the login screen has settled.
FOLLOW = (b"; setTimeout(function () { fetch('/bench/entering', {cache: 'no-store'})"
          b".then(function () { location.href = document.getElementById('enter').href; }); },"
          b" 1500)")
# The game page's load handler, while auto-return is on.
RETURN = (b"; setTimeout(function () { location.href = '/bench/back?wd_returnlogin=1'; }, 300)")

GAME = b"""<!DOCTYPE html><html><head><meta charset="utf-8"><title>Game</title>
<style>html,body{margin:0;height:100%;background:#1a237e;color:#fff;font-family:sans-serif}
#board{position:absolute;left:40px;top:40px;right:40px;bottom:40px;background:#283593}
</style></head>
<body onload="fetch('/bench/game-loaded', {cache: 'no-store'})@RETURN@">
<div id="board"><h1>Server 5</h1><p>Welcome, zed.</p></div>
</body></html>"""


class Site(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, body, kind, status=200):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        arrived = time.monotonic()
        with log_lock, open(log_path, "a") as log:
            log.write("%.6f %s\n" % (arrived, self.path))
        global auto_enter, auto_return
        path, _, query = self.path.partition("?")
        if path == "/controller/client.php":
            page = LOGIN.replace(b"@FOLLOW@", FOLLOW if auto_enter else b"")
            page = page.replace(b"@ENTER@", ENTER)
            self.answer(page, "text/html; charset=utf-8")
        elif path == "/controller/enter.php":
            self.answer(GAME.replace(b"@RETURN@", RETURN if auto_return else b""),
                        "text/html; charset=utf-8")
        elif path == "/bench/auto-enter":
            auto_enter = query == "1"
            self.answer(b"", "text/plain")
        elif path == "/bench/auto-return":
            auto_return = query == "1"
            self.answer(b"", "text/plain")
        elif path == "/controller/istat.controller.php":
            self.answer(b"1", "text/plain")
        elif path in ("/bench/loaded", "/bench/entering", "/bench/game-loaded", "/bench/back",
                      "/ping"):
            self.answer(b"", "text/plain")
        elif path == "/bench/trickle":
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", "4")
            self.end_headers()
            for byte in b"drip":
                time.sleep(0.25)
                self.wfile.write(bytes([byte]))
                self.wfile.flush()
        else:
            self.send_file(path)

    def send_file(self, path):
        file = os.path.realpath(os.path.join(root, path.lstrip("/")))
        if not file.startswith(root + os.sep) or not os.path.isfile(file):
            self.answer(b"not found\n", "text/plain", 404)
            return
        with open(file, "rb") as source:
            size = os.fstat(source.fileno()).st_size
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(size))
            self.end_headers()
            self.wfile.flush()
            try:
                self.connection.sendfile(source)
            except (BrokenPipeError, ConnectionResetError):
                self.close_connection = True


http.server.ThreadingHTTPServer.allow_reuse_address = True
http.server.ThreadingHTTPServer.daemon_threads = True
http.server.ThreadingHTTPServer(("127.0.0.1", port), Site).serve_forever()
