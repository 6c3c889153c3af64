#!/usr/bin/env python3
"""A login page whose links reach outside the launcher, for the link checks:
boxes in plain colours at fixed places (a target="_blank" link, a mailto:
link, a link of an unknown scheme, a download), a page script that tries a
pop-up and a download on its own at load, the statistics endpoint, and a
request log.

    links_site.py PORT LOG
"""
import http.server
import sys

port = int(sys.argv[1])
log_path = sys.argv[2]

BOX = "display:block;position:absolute;width:150px;height:60px;top:{top}px;left:{left}px;background:{colour}"
LOGIN = """<!DOCTYPE html><html><head><meta charset="utf-8"><title>Login</title>
<style>html,body{{margin:0;height:100%;background:#00c853}}</style></head><body>
<a id="pay" href="/pay.html" target="_blank" style="{pay}">pay</a>
<a id="mail" href="mailto:service@example.com" style="{mail}">mail</a>
<a id="foo" href="foo://bar" style="{foo}">foo</a>
<a id="file" href="/files/readme" style="{file}">file</a>
<a id="auto" href="/files/auto" download="auto.txt"></a>
<script>
window.open('/popup.html');
document.getElementById('auto').click();
</script>
</body></html>""".format(
    pay=BOX.format(top=20, left=20, colour="#1030f0"),
    mail=BOX.format(top=20, left=200, colour="#f01030"),
    foo=BOX.format(top=20, left=380, colour="#ff9800"),
    file=BOX.format(top=120, left=20, colour="#6a1b9a"),
)


class Site(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        with open(log_path, "a") as log:
            log.write(self.path + "\n")
        path = self.path.split("?", 1)[0]
        headers = {}
        if path == "/controller/client.php":
            body, kind = LOGIN.encode(), "text/html; charset=utf-8"
        elif path.startswith("/files/"):
            body, kind = b"from the server\n", "text/plain"
            headers["Content-Disposition"] = 'attachment; filename="readme.txt"'
        elif path == "/controller/istat.controller.php":
            body, kind = b"1", "text/plain"
        elif path == "/ping":
            body, kind = b"pong", "text/plain"
        else:
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Type", kind)
        for name, value in headers.items():
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


http.server.ThreadingHTTPServer.allow_reuse_address = True
http.server.ThreadingHTTPServer(("127.0.0.1", port), Site).serve_forever()
