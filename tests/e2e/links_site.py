#!/usr/bin/env python3
"""A login page whose links reach outside the launcher, for the link checks:
boxes in plain colours at fixed places (a target="_blank" link, a mailto:
link, a link of an unknown scheme, a download), a page script that tries a
pop-up and a download on its own at load, the statistics endpoint, and a
request log.

    links_site.py PORT LOG
"""
from site_base import Answer, serve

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


def answer(request, path):
    if path == "/controller/client.php":
        return Answer(LOGIN)
    if path.startswith("/files/"):
        return Answer("from the server\n", "text/plain",
                      headers=[("Content-Disposition", 'attachment; filename="readme.txt"')])
    if path == "/controller/istat.controller.php":
        return Answer("1", "text/plain")
    if path == "/ping":
        return Answer("pong", "text/plain")
    return Answer("", None, status=404)


serve(answer)
