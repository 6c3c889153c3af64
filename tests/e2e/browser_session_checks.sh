#!/usr/bin/env bash
# The embedded browser's session as a player meets it (Linux build), on a
# virtual display with openbox, against tests/e2e/session_site.py on
# 127.0.0.1:18080: a login with "remember me" survives a quit and a
# restart; a login page answered with 503 and one that is never answered
# show the error layout; a killed web process gives the login screen its
# error layout and the game window its page again, and a second kill soon
# after returns to the login screen. Screenshots are kept in
# build/e2e/session/.
#
#   browser_session_checks.sh
set -uo pipefail
. "$(dirname "$0")/../lib/check_script.sh"

begin_checks session-linux session
start_xvfb openbox
xsetroot -solid "#2B4A6F"
use_program linux
prefix="linux browser session"

# The session site in the given mode, logging to $work/site.log.
session_site() {
  serve_site session_site.py --mode "$1"
}

read -r area_w area_h < <(xprop -root _NET_WORKAREA | sed -E 's/.*= ([0-9]+), ([0-9]+), ([0-9]+), ([0-9]+).*/\3 \4/')
x0=$(( (area_w - 1024) / 2 ))
y0=$(( (area_h - 700) / 2 ))

# until_colour FILE RRGGBB X Y W H MIN SECONDS: screenshots into FILE until
# the box holds at least MIN pixels of the colour.
until_colour() {
  for _ in $(seq "$(($8 * 4))"); do
    screenshot "$1"
    [ "$(count_colour "$1" "$3" "$4" "$5" "$6" "$2")" -ge "$7" ] && return 0
    sleep 0.25
  done
  return 1
}
read -r page_x page_y page_w page_h < <(control_box login browser)
read -r retry_x retry_y retry_w retry_h < <(control_box login retry)
page_box="$((x0 + page_x)) $((y0 + page_y)) $page_w $page_h"
page_fill=$((page_w * page_h * 8 / 10))
retry_box="$((x0 + retry_x)) $((y0 + retry_y)) $retry_w $retry_h"

# The web process of the running launcher.
web_process() {
  local child
  for child in $(pgrep -P "$launcher"); do
    [ "$(cat "/proc/$child/comm" 2>/dev/null)" = WebKitWebProces ] && { echo "$child"; return 0; }
  done
  return 1
}
kill_web_process() {
  local old
  old=$(web_process) || return 1
  kill -KILL "$old"
}

click_page_link() {
  xdotool mousemove $((x0 + page_x + 100)) $((y0 + page_y + 50)) click 1
}

# 1. "Remember me" survives a quit and a restart; the session cookie does not.
session_site normal
folder=$(fresh_folder)
launch "$folder"
until_colour "$shots/login.png" 00C853 $page_box $page_fill 30
expect "$prefix: the login page shows" \
  test "$(count_colour "$shots/login.png" $page_box 00C853)" -ge $page_fill
click_page_link
until_colour "$shots/remembered.png" 2962FF $page_box $page_fill 20
expect "$prefix: the player logs in with remember me" wait_for_log /controller/remember.php 5
quit_launcher
launch "$folder"
until_colour "$shots/restarted.png" 2962FF $page_box $page_fill 30
expect "$prefix: after a quit and a restart the player is still logged in" \
  test "$(count_colour "$shots/restarted.png" $page_box 2962FF)" -ge $page_fill
last_login=$(grep '^/controller/client.php' "$work/site.log" | tail -n1)
expect "$prefix: the restarted login page brings the remembered cookie" \
  grep -q 'cookies=.*remember=yes' <<< "$last_login"
expect "$prefix: the session cookie ended with the first run" \
  test -z "$(grep -o 'visit=1' <<< "$last_login")"

# 2. The web process killed under the login screen: the error layout, and
# the retry loads the page in a new process.
first=$(web_process)
kill_web_process
until_colour "$shots/login-crashed.png" FFFF00 $retry_box 50 20
expect "$prefix: a killed web process gives the login screen its retry text" \
  test "$(count_colour "$shots/login-crashed.png" $retry_box FFFF00)" -ge 50
expect "$prefix: the ended web process is logged" \
  grep -rq --include=launcher.log 'web process crashed' "$work"
read -r tx ty < <(first_of_colour "$shots/login-crashed.png" $retry_box FFFF00)
xdotool mousemove "$tx" "$ty" click 1
until_colour "$shots/login-recovered.png" 2962FF $page_box $page_fill 30
expect "$prefix: the retry shows the page again" \
  test "$(count_colour "$shots/login-recovered.png" $page_box 2962FF)" -ge $page_fill
second=$(web_process)
expect "$prefix: in a new web process" test -n "$second" -a "$second" != "$first"

# 3. In the game: a kill reloads the game page, a second one soon after
# returns to the login screen.
click_page_link
game_box="0 40 600 400"
until_colour "$shots/game.png" D81B60 $game_box 100000 30
expect "$prefix: the game page shows" test "$(count_colour "$shots/game.png" $game_box D81B60)" -ge 100000
wait_for_log /controller/alive.php 10
kill_web_process
reloaded=0
for _ in $(seq 100); do
  [ "$(grep -c '^/controller/alive.php' "$work/site.log")" -ge 2 ] && { reloaded=1; break; }
  sleep 0.1
done
until_colour "$shots/game-reloaded.png" D81B60 $game_box 100000 10
expect "$prefix: a killed web process reloads the game page" test "$reloaded" -eq 1
expect "$prefix: which shows again" \
  test "$(count_colour "$shots/game-reloaded.png" $game_box D81B60)" -ge 100000
kill_web_process
until_colour "$shots/game-returned.png" 2962FF $page_box $page_fill 30
expect "$prefix: a second kill soon after returns to the login screen" \
  test "$(count_colour "$shots/game-returned.png" 0 0 "$area_w" "$area_h" D81B60)" -eq 0
expect "$prefix: with the login page in view" \
  test "$(count_colour "$shots/game-returned.png" $page_box 2962FF)" -ge $page_fill
quit_launcher
stop_site

# 4. A login page answered with 503: the error layout and ErrorUrl.
session_site busy
folder=$(fresh_folder)
launch "$folder"
until_colour "$shots/busy.png" FFFF00 $retry_box 50 30
expect "$prefix: a 503 login page shows the retry text" \
  test "$(count_colour "$shots/busy.png" $retry_box FFFF00)" -ge 50
expect "$prefix: and records the page as ErrorUrl" \
  grep -q '/controller/client.php' <<< "$(ini_get "$folder/Vantel.ini" Error ErrorUrl)"
quit_launcher
stop_site

# 5. A login server that accepts and never answers: the error layout once
# the time-out is over (a build with a short one; the shipped 30 s is the
# unit tests').
quick=$(quick_build linux)
expect "$prefix: the short time-out build" test -x "$quick"
program_file=$quick
session_site silent
folder=$(fresh_folder)
asked=$(grep -c '^/controller/client.php' "$work/site.log")
launch "$folder"
# Once the page is asked for, while the site keeps it.
page_asked() { test "$(grep -c '^/controller/client.php' "$work/site.log")" -gt "$asked"; }
wait_until 10 page_asked
screenshot "$shots/silent-waiting.png"
expect "$prefix: nothing shows while the silent server keeps the page" \
  test "$(convert "$shots/silent-waiting.png" -format %k info:)" -eq 1
until_colour "$shots/silent.png" FFFF00 $retry_box 50 20
expect "$prefix: a silent server shows the retry text after the time-out" \
  test "$(count_colour "$shots/silent.png" $retry_box FFFF00)" -ge 50
expect "$prefix: and records the page as ErrorUrl" \
  grep -q '/controller/client.php' <<< "$(ini_get "$folder/Vantel.ini" Error ErrorUrl)"
quit_launcher
stop_site
exit 0
