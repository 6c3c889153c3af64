#!/usr/bin/env python3
"""The game site of the Windows road checks, for the scripted engine of the
test build: pages in plain body colours (bgcolor) that navigate by meta
refresh, the version file and the package, the statistics endpoint, and a
request log. The checks steer it through files in its state folder, read
at each request:

    enter-after   SECONDS: the next login page asks to enter the game after
                  that delay (served once, then removed)
    return-after  SECONDS: the next game page asks to return to the login
                  (served once, then removed)
    title         the game page's title (default "S5")
    login-status  the HTTP status of the login page while the file stands
    app.ini       the version file (default: version 3.0.0.0, no upgrade)
    package       the package

    wine_road_site.py PORT LOG STATE-FOLDER
"""
import os
import sys
import time

from site_base import Answer, port_and_log, serve

port, _ = port_and_log()
state = sys.argv[3]

ORIGIN = "http://127.0.0.1:%d" % port
ENTER = ORIGIN + "/controller/enter.php?wd_entergame=1&amp;wd_server=5&amp;wd_username=zed"
RETURN = "/controller/back.php?wd_returnlogin=1"


def take(name):
    """The text of a one-shot state file, which goes once read."""
    path = os.path.join(state, name)
    try:
        with open(path) as f:
            text = f.read().strip()
        os.remove(path)
        return text
    except OSError:
        return None


def read(name, default):
    try:
        with open(os.path.join(state, name), "rb") as f:
            return f.read()
    except OSError:
        return default


def refresh(seconds, url):
    if seconds is None:
        return ""
    return '<meta http-equiv="refresh" content="%s;url=%s">' % (seconds, url)


def page(title, colour, head=""):
    return ('<!DOCTYPE html><html><head><meta charset="utf-8"><title>%s</title>%s</head>'
            '<body bgcolor="#%s"></body></html>' % (title, head, colour)).encode()


def answer(request, path):
    if path == "/controller/client.php":
        status = int(read("login-status", b"200").strip() or 200)
        # The one-shot request to enter goes with any answer.
        login = page("Login", "00C853", refresh(take("enter-after"), ENTER))
        return Answer(login if status == 200 else page("Unavailable", "FFFFFF"), status=status)
    if path == "/controller/enter.php":
        title = read("title", b"S5").decode("utf-8").strip()
        return Answer(page(title, "D81B60", refresh(take("return-after"), RETURN)))
    if path == "/Xq/qk/official/app.ini":
        return Answer(read("app.ini", b"[version]\r\ncurrentversion=3.0.0.0\r\n"), "text/plain")
    if path == "/Xq/qk/official/Xqqk.exe":
        body = read("package", None)
        if body is None:
            request.send_error(404)
            return None
        return Answer(body, "application/octet-stream")
    if path == "/pages/refresh":
        return Answer(page("Refresh", "1030F0", refresh("0.2", "after?from=refresh")))
    if path == "/pages/slow":
        # Answered late enough for a load to be stopped while it is fetched.
        time.sleep(1.5)
        return Answer(page("Slow", "FFFFFF"))
    if path == "/pages/after":
        return Answer(page("After", "FFD600"))
    if path == "/Xq/qk/official/no-such-package.exe":
        request.send_error(404)
        return None
    if path == "/controller/istat.controller.php":
        return Answer("1", "text/plain")
    return Answer(page("Other", "FFFFFF"))


serve(answer)
