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
import sys
import time

from site_base import Answer, serve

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


def answer(request, path):
    cookies = request.headers.get("Cookie", "")
    if path == "/controller/client.php":
        if mode == "silent":
            time.sleep(3600)
            return None
        if mode == "busy":
            return Answer("<html><body>busy</body></html>", status=503)
        return Answer(LOGGED_IN if "remember=yes" in cookies else LOGIN)
    if path == "/controller/remember.php":
        return Answer(LOGGED_IN, headers=[("Set-Cookie", "remember=yes; Max-Age=86400; Path=/"),
                                          ("Set-Cookie", "visit=1; Path=/")])
    if path == "/controller/enter.php":
        return Answer(GAME)
    return Answer("1")


serve(answer, lambda request: request.path + " cookies=" + request.headers.get("Cookie", ""))
