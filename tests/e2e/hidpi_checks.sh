#!/usr/bin/env bash
# The login screen on a HiDPI screen as desktops set it up on X11: GTK
# scaling by 2 (GDK_SCALE=2) on a 2560 x 1600 virtual display with a window
# manager, against the plain game site of the window checks
# (tests/e2e/other_site.py on 127.0.0.1:18080). The program keeps its own
# pixels and the screen shows them doubled, as Windows scales a program that
# is not DPI aware: both windows twice their size over each other, the skin
# whole and crisp (each of its pixels a 2 x 2 square, the same picture as
# unscaled), the see-through corners, the page filling its doubled place,
# and a click on the doubled gift button opening its page. A font resolution
# of 1.5 (GDK_DPI_SCALE) leaves the login screen as it is unscaled.
# Screenshots are kept in build/e2e/hidpi/.
set -uo pipefail
. "$(dirname "$0")/../lib/check_script.sh"

begin_checks hidpi hidpi
TARVOLEN_XVFB_SCREEN=2560x1600x24 start_xvfb openbox
desktop=2B4A6F
xsetroot -solid "#$desktop"
use_program linux
use_recorder_browser
prefix="linux login screen at scale 2"
start_site

# show_login SHOT: starts the launcher in a fresh folder with the
# environment given before it, waits for the loaded page and takes SHOT.
show_login() {
  launch "$(fresh_folder)"
  wait_for_log istat 30
  # The page's active report comes with its finished load; then the
  # windows show and the page is painted.
  wait_until 10 test_login_shown && wait_settled "$1"
}
test_login_shown() { test "$(launcher_windows | wc -l)" -eq 2; }
# size ID: "WIDTH HEIGHT" of the window.
size() {
  xwininfo -id "$1" | awk '/^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print w, h}'
}
# The login browser's place in program pixels.
read -r page_x page_y page_w page_h < <(control_box login browser)
read -r gift_cx gift_cy < <(control_centre login gift)
# crop FILE X Y W H OUT, with the page's rectangle (at the scale given as
# SCALE) blacked out: WebKit renders its text at the screen's resolution,
# the launcher's own drawing is the program's picture.
crop_skin() {
  local s=${SCALE:-1}
  convert "$1" -crop "$4x$5+$2+$3" +repage -fill black \
    -draw "rectangle $((page_x * s)),$((page_y * s)) $(((page_x + page_w) * s - 1)),$(((page_y + page_h) * s - 1))" "$6"
}

# 1. Unscaled, for reference.
read -r area_w area_h < <(xprop -root _NET_WORKAREA | sed -E 's/.*= ([0-9]+), ([0-9]+), ([0-9]+), ([0-9]+).*/\3 \4/')
show_login "$shots/unscaled.png"
crop_skin "$shots/unscaled.png" $(((area_w - 1024) / 2)) $(((area_h - 700) / 2)) 1024 700 "$work/reference.png"
quit_launcher

# 2. GDK_SCALE=2: the program's work area is half the screen's, so the login
# screen's program origin is centred on that, and its screen origin twice it.
export GDK_SCALE=2
: > "$work/site.log"
show_login "$shots/scaled.png"
unset GDK_SCALE
x0=$((2 * ((area_w / 2 - 1024) / 2)))
y0=$((2 * ((area_h / 2 - 700) / 2)))
windows=$(launcher_windows)
expect "$prefix: two windows are shown" test "$(wc -l <<< "$windows")" -eq 2
expect "$prefix: both stand centred on the work area" \
  test "$(awk '{print $2, $3}' <<< "$windows" | sort -u)" = "$x0 $y0"
expect "$prefix: both are twice their size" \
  test "$(for id in $(awk '{print $1}' <<< "$windows"); do size "$id"; done | sort -u)" = "2048 1400"
expect "$prefix: the desktop shows through the skin's see-through corners" \
  test "$(pixel "$shots/scaled.png" $((x0 + 10)) $((y0 + 10)))$(pixel "$shots/scaled.png" $((x0 + 2037)) $((y0 + 1389)))" = "$desktop$desktop"
expect "$prefix: the skin's opaque pixels show the artwork" \
  test "$(pixel "$shots/scaled.png" $((x0 + 300)) $((y0 + 500)))" = 223357
SCALE=2 crop_skin "$shots/scaled.png" "$x0" "$y0" 2048 1400 "$work/scaled.png"
convert "$work/scaled.png" -sample 1024x700 "$work/halved.png"
expect "$prefix: the skin is the unscaled picture, whole, stretched as one" \
  test "$(compare -metric AE "$work/reference.png" "$work/halved.png" null: 2>&1)" = 0
convert "$work/halved.png" -sample 2048x1400 "$work/doubled.png"
expect "$prefix: and crisp, each of its pixels a 2 x 2 square" \
  test "$(compare -metric AE "$work/scaled.png" "$work/doubled.png" null: 2>&1)" = 0
green=$(count_colour "$shots/scaled.png" $((x0 + 2 * page_x)) $((y0 + 2 * page_y)) $((2 * page_w)) $((2 * page_h)) 00C853)
blue=$(count_colour "$shots/scaled.png" $((x0 + 2 * page_x)) $((y0 + 2 * page_y)) $((2 * page_w)) $((2 * page_h)) 1030F0)
expect "$prefix: the page fills its doubled place" test $((green + blue)) -gt $((4 * page_w * page_h * 9 / 10))
expect "$prefix: the page's own pixels are doubled too (a 200 x 60 box)" \
  test "$blue" -gt $((400 * 120 * 9 / 10)) -a "$blue" -le $((400 * 120))
expect "$prefix: the page stops at its place" \
  test "$(count_colour "$shots/scaled.png" $((x0 + 2 * page_x - 12)) $((y0 + 2 * page_y)) 12 $((2 * page_h)) 00C853)" -eq 0
xdotool mousemove $((x0 + 2 * gift_cx)) $((y0 + 2 * gift_cy)) click 1
for _ in $(seq 50); do [ -s "$work/opened.txt" ] && break; sleep 0.1; done
expect "$prefix: a click on the doubled gift button opens its page" \
  grep -q '/getcard_313.html$' "$work/opened.txt"
quit_launcher

# 3. A font resolution of 144 dpi: nothing of the login screen changes size,
# neither the labels nor the page.
export GDK_DPI_SCALE=1.5
: > "$work/site.log"
show_login "$shots/dpi-1.5.png"
unset GDK_DPI_SCALE
crop_skin "$shots/dpi-1.5.png" $(((area_w - 1024) / 2)) $(((area_h - 700) / 2)) 1024 700 "$work/dpi.png"
expect "linux login screen at 144 dpi: the skin and its texts are as unscaled" \
  test "$(compare -metric AE "$work/reference.png" "$work/dpi.png" null: 2>&1)" = 0
convert "$shots/unscaled.png" "$shots/dpi-1.5.png" -compose difference -composite -threshold 0 \
  -format '%[fx:mean*w*h]' info: > "$work/changed.txt"
expect "linux login screen at 144 dpi: the page keeps its size" test "$(cat "$work/changed.txt")" = 0
quit_launcher
stop_site
