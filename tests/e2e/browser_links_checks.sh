#!/usr/bin/env bash
# Links that reach outside the login view, as a player clicks them on a
# virtual display with a window manager, against tests/e2e/links_site.py on
# 127.0.0.1:18080 (where a plain build points): a target="_blank" link opens
# in the player's browser, a mail link in the mail program, a link of an
# unknown scheme does nothing and is no load error, the page's own pop-up
# and download at load are refused, a clicked download asks in the file
# chooser and replaces the player's file only when the player says so, and
# the page's menu offers no navigation. Screenshots are kept in
# build/e2e/links/. Linux build only (the Windows control renders no page
# under Wine).
set -uo pipefail
. "$(dirname "$0")/../lib/check_script.sh"

begin_checks links-linux links
start_xvfb openbox
use_program linux
prefix="linux links"

# The player's home, browser and mail program: scratch handlers that append
# what they get to $work/opened.txt and $work/mailed.txt.
export HOME=$work/home
mkdir -p "$HOME" "$XDG_DATA_HOME/applications" "$work/xdg-config"
for kind in opened mailed; do
  printf '#!/bin/sh\necho "$1" >> "%s/%s.txt"\n' "$work" "$kind" > "$work/$kind"
  chmod +x "$work/$kind"
done
printf '[Desktop Entry]\nType=Application\nName=Browser\nExec=%s %%u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n' \
  "$work/opened" > "$XDG_DATA_HOME/applications/browser.desktop"
printf '[Desktop Entry]\nType=Application\nName=Mail\nExec=%s %%u\nMimeType=x-scheme-handler/mailto;\n' \
  "$work/mailed" > "$XDG_DATA_HOME/applications/mail.desktop"
printf '[Default Applications]\nx-scheme-handler/http=browser.desktop\nx-scheme-handler/https=browser.desktop\nx-scheme-handler/mailto=mail.desktop\n' \
  > "$work/xdg-config/mimeapps.list"
export XDG_CONFIG_HOME=$work/xdg-config
echo "the player's own" > "$HOME/readme.txt"

serve_site links_site.py

folder=$(fresh_folder)
(cd "$folder" && exec ./xqvantel) 2>"$work/stderr.txt" &
launcher=$!

# Waits until the file has a line with the text.
wait_line() {
  for _ in $(seq "$((${3:-10} * 10))"); do
    grep -qF -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}
logged() {
  cat "$work/stderr.txt" "$work"/data/*/launcher.log 2>/dev/null | grep -qF -- "$1"
}
no_error_url() {
  [ -z "$(ini_get "$folder/Vantel.ini" Error ErrorUrl 2>/dev/null)" ]
}
page_green() {
  screenshot "$1"
  test "$(count_colour "$1" $((x0 + page_x)) $((y0 + page_y)) "$page_w" "$page_h" 00C853)" -gt $((page_w * page_h / 2))
}
# A click inside the login page at page coordinates.
click_page() {
  xdotool mousemove $((x0 + page_x + $1)) $((y0 + page_y + $2)) click "${3:-1}"
}

wait_line "$work/site.log" istat 30
login_shown() { test "$(launcher_windows | wc -l)" -eq 2; }
wait_until 10 login_shown && wait_settled "$work/settled.png"
read -r area_w area_h < <(xprop -root _NET_WORKAREA | sed -E 's/.*= ([0-9]+), ([0-9]+), ([0-9]+), ([0-9]+).*/\3 \4/')
x0=$(( (area_w - 1024) / 2 ))
y0=$(( (area_h - 700) / 2 ))
# The login browser's place in its window.
read -r page_x page_y page_w page_h < <(control_box login browser)
expect "$prefix: the login page is shown" page_green "$shots/loaded.png"

# 1. What the page tries on its own at load.
expect "$prefix: the page's pop-up without a click opens nothing" \
  test ! -s "$work/opened.txt"
expect "$prefix: the page's download without a click is refused" \
  logged "download of http://127.0.0.1:18080/files/auto: refused"

# 2. A target="_blank" link.
click_page 90 50
expect "$prefix: a _blank link reaches the player's browser" \
  wait_line "$work/opened.txt" "http://127.0.0.1:18080/pay.html"
expect "$prefix: and the login page stays" page_green "$shots/after-blank.png"

# 3. Mail and unknown schemes are no load errors.
click_page 270 50
expect "$prefix: a mail link reaches the mail program" \
  wait_line "$work/mailed.txt" "mailto:service@example.com"
click_page 450 50
wait_until 10 logged "foo://bar: ignored"
expect "$prefix: an unknown scheme is logged and dropped" logged "foo://bar: ignored"
expect "$prefix: neither is recorded as ErrorUrl" no_error_url
expect "$prefix: and the login page stays without the error layout" page_green "$shots/after-mail.png"

# 4. A clicked download asks in the desktop's file chooser.
click_page 90 150
chooser=$(wait_visible 'Save File' 10)
expect "$prefix: a clicked download opens the file chooser" test -n "$chooser"
wait_settled "$shots/chooser.png"
xdotool windowactivate --sync "$chooser" 2>/dev/null
mark_screen
xdotool key Return
wait_screen_change
# The offered name is the player's readme.txt: the chooser asks first.
screenshot "$shots/replace-question.png"
mark_screen
xdotool key Escape
wait_screen_change
xdotool windowactivate --sync "$chooser" 2>/dev/null
xdotool key ctrl+a
xdotool type --delay 20 "readme-2.txt"
xdotool key Return
expect "$prefix: the download is saved under the chosen name" \
  wait_line "$HOME/readme-2.txt" "from the server"
expect "$prefix: the player's own file is untouched" \
  test "$(cat "$HOME/readme.txt")" = "the player's own"
expect "$prefix: no partial file is left" \
  test -z "$(find "$HOME" -name '*.part')"

# 5. The page's menu: nothing on the page itself, link entries on a link.
click_page 600 220 3
sleep 0.7
screenshot "$shots/menu-page.png"
same_page() {
  test "$(compare -metric AE -extract "${page_w}x${page_h}+$((x0 + page_x))+$((y0 + page_y))" \
    "$shots/loaded.png" "$1" null: 2>&1)" -lt 50
}
expect "$prefix: the page's menu has no navigation entries (no menu at all)" \
  same_page "$shots/menu-page.png"
xdotool key Escape
mark_screen
click_page 90 50 3
wait_screen_change
screenshot "$shots/menu-link.png"
# The menu opens at the pointer: Open Link, then Open Link in New Window,
# about 25 pixels each.
xdotool mousemove_relative 60 42 click 1
opened_twice() {
  for _ in $(seq 50); do
    [ "$(grep -c pay.html "$work/opened.txt")" -eq 2 ] && return 0
    sleep 0.1
  done
  return 1
}
expect "$prefix: the menu's new-window entry reaches the player's browser" opened_twice
expect "$prefix: nothing of it was an error" no_error_url

# The menu's download entry on the file link asks in the chooser too; the
# player declines and nothing is written.
mark_screen
click_page 90 150 3
wait_screen_change
xdotool mousemove_relative 60 67 click 1
chooser=$(wait_visible 'Save File' 10)
expect "$prefix: the menu's download entry asks in the file chooser" test -n "$chooser"
screenshot "$shots/menu-download.png"
xdotool windowactivate --sync "$chooser" 2>/dev/null
xdotool key Escape
gone() {
  for _ in $(seq 30); do
    xdotool search --onlyvisible --name '^Save File$' >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}
expect "$prefix: and goes when the player declines" gone
sleep 0.5
expect "$prefix: leaving only the files the player saved" \
  test "$(cd "$HOME" && ls -A | grep -v '^\.cache$\|^\.local$\|^\.config$' | tr '\n' ' ')" = "readme-2.txt readme.txt "
