#!/usr/bin/env bash
# The login screen as a player meets it, on a virtual display with a window
# manager, against a plain game site that is not the devsite
# (tests/e2e/other_site.py on 127.0.0.1:18080, where a plain build points):
# nothing shows while the page loads; then both windows stand centred over
# each other with the desktop showing through the skin; hover pictures, link
# buttons, dragging, entering the game and coming back, the quit questions,
# and the error layout with its retry. Screenshots are kept in
# build/e2e/login/.
#
#   login_screen_checks.sh linux|windows
set -uo pipefail
. "$(dirname "$0")/../lib/check_script.sh"

platform=$1
begin_checks "login-$platform" "login/$platform"
start_xvfb openbox
desktop=2B4A6F
xsetroot -solid "#$desktop"
use_program "$platform"
prefix="$platform login screen"

# yellow_shown FILE: a screenshot to FILE shows the error layout's yellow
# retry text somewhere on the screen.
yellow_shown() {
  screenshot "$1"
  test "$(count_colour "$1" 0 0 1920 1080 FFFF00)" -gt 50
}
# login_screen_at "X Y": both windows of the login screen stand there.
login_screen_at() {
  local windows
  windows=$(launcher_windows)
  [ "$(grep -c . <<< "$windows")" -eq 2 ] && [ "$(awk '{print $2, $3}' <<< "$windows" | sort -u)" = "$1" ]
}
two_windows_shown() { test "$(launcher_windows | wc -l)" -eq 2; }
# The game window alone, at the top left.
game_window_shown() { test "$(launcher_windows | awk '{print $2, $3}')" = "0 0"; }

# A click without a press time on a see-through point of the login window
# starts no move (one would follow the pointer until the next click); a
# press held for a moment still drags.
instant_click_moves_nothing() {
  local before x y
  before=$(launcher_windows | awk '{print $2, $3}' | sort -u)
  read -r x y <<< "$before"
  xdotool mousemove $((x + 150)) $((y + 250)) click 1
  sleep 0.3
  xdotool mousemove $((x + 1100)) $((y + 350))
  sleep 0.7
  expect "$prefix: an instant click on the skin moves nothing" \
    test "$(launcher_windows | awk '{print $2, $3}' | sort -u)" = "$before"
  xdotool click 1
  sleep 0.3
  xdotool mousemove $((x + 150)) $((y + 250)) mousedown 1
  sleep 0.1
  for step in $(seq 1 5); do
    xdotool mousemove $((x + 150 + step * 10)) $((y + 250 + step * 6))
    sleep 0.03
  done
  xdotool mouseup 1
  wait_until 5 login_screen_at "$((x + 50)) $((y + 30))"
  expect "$prefix: ... while a held press drags the pair" \
    test "$(launcher_windows | awk '{print $2, $3}' | sort -u)" = "$((x + 50)) $((y + 30))"
}

if [ "$platform" = windows ]; then
  # The WebBrowser control under Wine cannot render a page: every load ends
  # in a navigation error, so the error layout is what the player sees.
  start_site
  folder=$(fresh_folder)
  launch "$folder"
  shown=0
  for _ in $(seq 150); do
    [ -n "$(ini_get "$folder/Vantel.ini" Error ErrorUrl 2>/dev/null)" ] && [ -n "$(launcher_windows)" ] && { shown=1; break; }
    sleep 0.2
  done
  wait_until 10 yellow_shown "$shots/error.png" && wait_settled "$shots/error.png"
  expect "$prefix: the failed load is recorded as ErrorUrl" \
    grep -q '/controller/client.php?game_id=313&tpl_type=game&refer=' <<< "$(ini_get "$folder/Vantel.ini" Error ErrorUrl)"
  expect "$prefix: its windows come into view" test "$shown" -eq 1
  expect "$prefix: the error layout shows the yellow retry text" \
    test "$(count_colour "$shots/error.png" 0 0 1920 1080 FFFF00)" -gt 50
  # The skin window is the pair's one taskbar entry.
  taskbar_entries() {
    local id
    for id in $(xdotool search --onlyvisible --name '^Tarvolen$' 2>/dev/null); do
      xprop -id "$id" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_SKIP_TASKBAR || echo "$id"
    done
  }
  expect "$prefix: one of the two windows has a taskbar entry" test "$(taskbar_entries | wc -l)" -eq 1
  instant_click_moves_nothing
  "$WINE_LOADER" "$top/build/windows/tests/close_window.exe" XqVantel >/dev/null 2>&1
  wait "$launcher" 2>/dev/null
  launcher=
  exit 0
fi

use_recorder_browser

# 1. Loading: nothing of the launcher on screen.
start_site --delay 3
folder=$(fresh_folder)
launch "$folder"
# Once the page is asked for, and while the site holds it.
wait_for_log /controller/client.php 30
screenshot "$shots/loading.png"
expect "$prefix: nothing shows while the page loads" \
  test "$(convert "$shots/loading.png" -format %k info:)" -eq 1
wait_for_log istat 30
wait_until 10 two_windows_shown
wait_settled "$shots/loaded.png"
expect "$prefix: the finished page sends the active report once" \
  test "$(grep -c '^/controller/istat.controller.php?item=0926rhf8t2.*&ext_1=5&' "$work/site.log")" -eq 1
wait_for_log /Xq/qk/official/app.ini 10
expect "$prefix: the answered page starts the update check once" \
  test "$(grep -c '^/Xq/qk/official/app.ini' "$work/site.log")" -eq 1

# 2. Placement: both windows centred on the work area, exactly over each other.
read -r area_w area_h < <(xprop -root _NET_WORKAREA | sed -E 's/.*= ([0-9]+), ([0-9]+), ([0-9]+), ([0-9]+).*/\3 \4/')
x0=$(( (area_w - 1024) / 2 ))
y0=$(( (area_h - 700) / 2 ))
# The login window's controls by name, in window coordinates.
read -r page_x page_y page_w page_h < <(control_box login browser)
read -r retry_x retry_y retry_w retry_h < <(control_box login retry)
read -r gift_x gift_y gift_w gift_h < <(control_box login gift)
read -r gift_cx gift_cy < <(control_centre login gift)
read -r close_x close_y < <(control_centre login close)
windows=$(launcher_windows)
expect "$prefix: two windows are shown" test "$(wc -l <<< "$windows")" -eq 2
expect "$prefix: both stand centred on the work area" \
  test "$(awk '{print $2, $3}' <<< "$windows" | sort -u)" = "$x0 $y0"
expect "$prefix: the desktop shows through the skin's see-through corner" \
  test "$(pixel "$shots/loaded.png" $((x0 + 5)) $((y0 + 5)))" = "$desktop"
expect "$prefix: the skin's opaque pixels show the artwork" \
  test "$(pixel "$shots/loaded.png" $((x0 + 150)) $((y0 + 250)))" = 223357
green=$(count_colour "$shots/loaded.png" $((x0 + page_x)) $((y0 + page_y)) "$page_w" "$page_h" 00C853)
expect "$prefix: the login page fills the browser rectangle" test "$green" -gt $((page_w * page_h * 8 / 10))
expect "$prefix: the page stops at its rectangle" \
  test "$(count_colour "$shots/loaded.png" $((x0 + page_x - 6)) $((y0 + page_y)) 6 "$page_h" 00C853)" -eq 0
taskbar=0
for id in $(awk '{print $1}' <<< "$windows"); do
  xprop -id "$id" _NET_WM_STATE | grep -q SKIP_TASKBAR || taskbar=$((taskbar + 1))
done
expect "$prefix: only one of the two has a taskbar entry" test "$taskbar" -eq 1

# 3. Hover and link buttons.
convert "$shots/loaded.png" -crop "${gift_w}x${gift_h}+$((x0 + gift_x))+$((y0 + gift_y))" "$work/gift-normal.png"
mark_screen
xdotool mousemove $((x0 + gift_cx - 7)) $((y0 + gift_cy - 3))
sleep 0.2
xdotool mousemove $((x0 + gift_cx)) $((y0 + gift_cy))
wait_screen_change
screenshot "$shots/hover.png"
convert "$shots/hover.png" -crop "${gift_w}x${gift_h}+$((x0 + gift_x))+$((y0 + gift_y))" "$work/gift-hover.png"
expect "$prefix: the gift button takes its hover picture" \
  test "$(compare -metric AE "$work/gift-normal.png" "$work/gift-hover.png" null: 2>&1)" -gt 100
mark_screen
xdotool mousemove $((x0 + 600)) $((y0 + 120))
wait_screen_change
screenshot "$work/left.png"
convert "$work/left.png" -crop "${gift_w}x${gift_h}+$((x0 + gift_x))+$((y0 + gift_y))" "$work/gift-left.png"
expect "$prefix: and gives it back when the mouse leaves" \
  test "$(compare -metric AE "$work/gift-normal.png" "$work/gift-left.png" null: 2>&1)" -lt 10
for link in gift recharge service forum; do
  read -r bx by < <(control_centre login "$link")
  xdotool mousemove $((x0 + bx)) $((y0 + by)) click 1
  sleep 0.3
done
for _ in $(seq 50); do [ "$(wc -l < "$work/opened.txt" 2>/dev/null)" = 4 ] && break; sleep 0.1; done
expect "$prefix: the gift button opens its page in the default browser" grep -q '/getcard_313.html$' "$work/opened.txt"
expect "$prefix: the recharge button opens the payment page" grep -q '/select.php?gamename=qk' "$work/opened.txt"
expect "$prefix: the service button opens its page" grep -q '/service.html$' "$work/opened.txt"
expect "$prefix: the forum button opens its page" grep -q '/list-3268-1.html$' "$work/opened.txt"

# 4. Dragging by a see-through point of the login window moves both.
xdotool mousemove $((x0 + 150)) $((y0 + 250)) mousedown 1
for step in $(seq 1 10); do
  xdotool mousemove $((x0 + 150 + step * 10)) $((y0 + 250 + step * 5))
  sleep 0.03
done
xdotool mouseup 1
wait_until 5 login_screen_at "$((x0 + 100)) $((y0 + 50))"
expect "$prefix: dragging moves both windows together" \
  test "$(launcher_windows | awk '{print $2, $3}' | sort -u)" = "$((x0 + 100)) $((y0 + 50))"
x1=$((x0 + 100))
y1=$((y0 + 50))
instant_click_moves_nothing
x1=$((x1 + 50))
y1=$((y1 + 30))

# 5. Entering the game: the login browser does not follow, the game window
# loads the address once and the login screen steps aside; closing the game
# brings it back where it was.
xdotool mousemove $((x1 + page_x + 100)) $((y1 + page_y + 50)) click 1
wait_for_log /controller/enter.php 10
# The game window in place with its page loaded (its frame asked for) and
# painted.
wait_until 10 game_window_shown && wait_for_log /game/frame.html 10 && wait_settled "$work/game.png"
expect "$prefix: the enter-game address is loaded once, by the game window" \
  test "$(grep -c 'wd_entergame' "$work/site.log")" -eq 1
expect "$prefix: the game window replaces the login screen" \
  test "$(launcher_windows | awk '{print $2, $3}')" = "0 0"
game=$(launcher_windows | awk '{print $1}')
ask_to_close "$game"
expect "$prefix: closing the game asks first" answer_dialog alt+y
wait_until 10 login_screen_at "$x1 $y1"
expect "$prefix: the login screen comes back where it was" \
  test "$(launcher_windows | awk '{print $2, $3}' | sort -u)" = "$x1 $y1"
expect "$prefix: with both of its windows" test "$(launcher_windows | wc -l)" -eq 2

# 6. The quit questions.
xdotool mousemove $((x1 + close_x)) $((y1 + close_y)) click 1
expect "$prefix: the close button asks before quitting" answer_dialog Return
expect "$prefix: No, the default answer, keeps the launcher" kill -0 "$launcher"
skin=$(for id in $(launcher_windows | awk '{print $1}'); do
  xprop -id "$id" _NET_WM_STATE | grep -q SKIP_TASKBAR || echo "$id"; done)
ask_to_close "$skin"
expect "$prefix: closing the skin window asks first too" answer_dialog Return
expect "$prefix: and No keeps the launcher" kill -0 "$launcher"
ask_to_close "$skin"
answer_dialog alt+y
ended=0
for _ in $(seq 50); do kill -0 "$launcher" 2>/dev/null || { ended=1; break; }; sleep 0.1; done
expect "$prefix: Yes ends the launcher" test "$ended" -eq 1
quit_launcher
stop_site

# 7. The site down: the error layout, then a retry once it is back; with
# "TopMost" 1 both windows are kept above other windows.
folder=$(fresh_folder)
printf '[Common]\r\nTopMost=1\r\n' > "$folder/Vantel.ini"
launch "$folder"
windows=
for _ in $(seq 150); do windows=$(launcher_windows); [ "$(wc -l <<< "$windows")" = 2 ] && break; sleep 0.2; done
wait_until 10 yellow_shown "$shots/error.png" && wait_settled "$shots/error.png"
expect "$prefix: with the site down the error layout shows the yellow retry text" \
  test "$(count_colour "$shots/error.png" $((x0 + retry_x)) $((y0 + retry_y)) "$retry_w" "$retry_h" FFFF00)" -gt 50
# Without a compositor the text's cut edges keep their own yellow: no pixel
# of the box is yellow darkened towards black (premultiplied colour shown).
darkened=$(convert "$shots/error.png" -crop "${retry_w}x${retry_h}+$((x0 + retry_x))+$((y0 + retry_y))" -depth 8 txt:- |
  grep -oE 'srgb\([0-9]+,[0-9]+,[0-9]+\)' | tr -d 'srgb()' |
  awk -F, '$3 < 40 && $1 > 60 && $2 > 60 && ($1 < 250 || $2 < 250) && $1 - $2 < 30 && $2 - $1 < 30 {n++} END {print n + 0}')
expect "$prefix: the retry text's soft edges are not darkened" test "$darkened" -eq 0
expect "$prefix: the failed address is recorded as ErrorUrl" \
  grep -q '/controller/client.php' <<< "$(ini_get "$folder/Vantel.ini" Error ErrorUrl)"
above=0
for id in $(awk '{print $1}' <<< "$windows"); do
  xprop -id "$id" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE && above=$((above + 1))
done
expect "$prefix: with TopMost 1 both windows are kept above others" test "$above" -eq 2
expect "$prefix: no page is shown in the error layout" \
  test "$(count_colour "$shots/error.png" 0 0 1920 1080 00C853)" -eq 0
start_site
# The window's key-coloured pixels let clicks through, as on Windows: a
# click between the letters reaches the skin. Click on a letter.
read -r tx ty < <(first_of_colour "$shots/error.png" $((x0 + retry_x)) $((y0 + retry_y)) "$retry_w" "$retry_h" FFFF00)
xdotool mousemove "$tx" "$ty" click 1
wait_for_log istat 30
retry_text_gone() { ! yellow_shown "$work/now.png"; }
wait_until 10 retry_text_gone
wait_settled "$shots/retried.png"
expect "$prefix: the retry loads the page" \
  test "$(count_colour "$shots/retried.png" $((x0 + page_x)) $((y0 + page_y)) "$page_w" "$page_h" 00C853)" -gt $((page_w * page_h * 8 / 10))
expect "$prefix: the retry leaves the windows where they were" \
  test "$(launcher_windows | awk '{print $2, $3}' | sort -u)" = "$x0 $y0"
quit_launcher
