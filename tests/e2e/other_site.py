#!/usr/bin/env python3
"""A game site for the login screen and game window checks that is not the
project's devsite: a login page and a game page in plain colours (so
screenshots can be read pixel by pixel), an enter-game link, a game page
whose title changes and that can send the player back to the login (from a
frame), the statistics endpoint, and a request log.

    other_site.py PORT LOG [--delay SECONDS]
"""
import sys
import time

from site_base import Answer, serve

delay = float(sys.argv[sys.argv.index("--delay") + 1]) if "--delay" in sys.argv else 0.0

LOGIN = """<!DOCTYPE html><html><head><meta charset="utf-8"><title>Login</title>
<style>html,body{margin:0;height:100%;background:#00c853}
a{display:block;position:absolute;left:20px;top:20px;width:200px;height:60px;background:#1030f0}
</style></head><body>
<a id="enter" href="/controller/enter.php?wd_entergame=1&wd_server=5&wd_username=zed">enter</a>
</body></html>"""


# The game page: magenta, titled after the server; a click on the yellow
# box sets a longer title; the frame's link returns to the login.
GAME = """<!DOCTYPE html><html><head><meta charset="utf-8"><title>S5</title>
<style>html,body{margin:0;height:100%;background:#d81b60}
#title{position:absolute;left:20px;top:20px;width:200px;height:60px;background:#ffd600}
iframe{position:absolute;left:20px;top:120px;width:240px;height:100px;border:0}
</style></head><body>
<div id="title" onclick="document.title='Tarvolen server five, round two'"></div>
<iframe src="/game/frame.html"></iframe>
</body></html>"""
FRAME = """<!DOCTYPE html><html><head><meta charset="utf-8"></head>
<body style="margin:0;background:#00b8d4">
<a href="/controller/back.php?wd_returnlogin=1" style="display:block;width:240px;height:100px">back</a>
</body></html>"""


def answer(request, path):
    if path == "/controller/client.php":
        time.sleep(delay)
        return Answer(LOGIN)
    if path == "/controller/enter.php":
        return Answer(GAME)
    if path == "/game/frame.html":
        return Answer(FRAME)
    if path == "/controller/istat.controller.php":
        return Answer("1", "text/plain")
    return Answer("<html><body>page</body></html>", "text/html")


serve(answer)
