#!/usr/bin/env python3
"""The game site of the browser key checks: a login page with an autofocus
field that reports what is typed into it and a box that asks to print, and a
game page that asks to print at load, goes full screen on a click and
reports its full-screen state; every request is logged.

    keys_site.py PORT LOG
"""
from site_base import Answer, serve

# Green, with the field at the top left, the enter link below it and the
# print box at the right.
LOGIN = """<!DOCTYPE html><html><head><meta charset="utf-8"><title>Login</title>
<style>html,body{margin:0;height:100%;background:#00c853}
input{position:absolute;left:20px;top:20px;width:200px;height:30px}
a{display:block;position:absolute;left:20px;top:120px;width:200px;height:60px;background:#1030f0}
#print{position:absolute;left:400px;top:20px;width:200px;height:60px;background:#ff6d00}
</style></head><body>
<input id="name" autofocus oninput="new Image().src='/typed?v='+encodeURIComponent(this.value)">
<a id="enter" href="/controller/enter.php?wd_entergame=1&wd_server=5&wd_username=zed">enter</a>
<div id="print" onclick="window.print()"></div>
<script>window.print(); new Image().src = '/login-printed-at-load';</script>
</body></html>"""

# Magenta; the yellow box asks for full screen, the orange one to print.
GAME = """<!DOCTYPE html><html><head><meta charset="utf-8"><title>S5</title>
<style>html,body{margin:0;height:100%;background:#d81b60}
#full{position:absolute;left:20px;top:20px;width:200px;height:60px;background:#ffd600}
#print{position:absolute;left:20px;top:120px;width:200px;height:60px;background:#ff6d00}
</style></head><body>
<div id="full" onclick="document.documentElement.requestFullscreen()"></div>
<div id="print" onclick="window.print()"></div>
<script>
document.addEventListener('fullscreenchange', function() {
  new Image().src = '/fs?state=' + (document.fullscreenElement ? 1 : 0);
});
window.print(); new Image().src = '/game-printed-at-load';
</script></body></html>"""


def answer(request, path):
    if path == "/controller/client.php":
        return Answer(LOGIN, headers=NO_STORE)
    if path == "/controller/enter.php":
        return Answer(GAME, headers=NO_STORE)
    if path == "/controller/istat.controller.php":
        return Answer("1", "text/plain", headers=NO_STORE)
    return Answer("", "text/plain", headers=NO_STORE)


NO_STORE = [("Cache-Control", "no-store")]
serve(answer)
