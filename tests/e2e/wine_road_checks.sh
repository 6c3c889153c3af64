#!/usr/bin/env bash
# The whole road of the Windows program under Wine, on the test build with
# the scripted browser engine (build/windows/XqVantelScripted.exe), on a
# virtual display with openbox and an XEmbed tray, against a site of its own
# (tests/e2e/wine_road_site.py on 127.0.0.1:18080, where a plain build
# points) whose pages navigate by meta refresh and show their body colour:
# the scripted engine's own test program; the login screen with its page;
# the update check; an unsigned package refused and a signed one started
# with " /S"; the game window with its title bar, title, restore and fill,
# drag, settings menu and tray; the page's way back to the login screen; the
# close questions; an error status and its retry. Run as root, it takes a
# network namespace of its own, so the port is its own. Screenshots are
# kept in build/e2e/wine-road/.
#
#   wine_road_checks.sh [engine|game|upgrade|error]...   (all by default)
set -uo pipefail
if [ -z "${TARVOLEN_OWN_NETWORK:-}" ] && [ "$(id -u)" -eq 0 ] && command -v unshare > /dev/null &&
  command -v ip > /dev/null; then
  exec unshare -n env TARVOLEN_OWN_NETWORK=1 bash -c 'ip link set lo up && exec "$0" "$@"' "$0" "$@"
fi
. "$(dirname "$0")/../lib/check_script.sh"

prefix="windows road"
program=$top/build/windows/XqVantelScripted.exe
tools=$top/build/windows/tests
begin_checks wine-road wine-road
on_cleanup '[ -n "${WINEPREFIX:-}" ] && { "$(dirname "$WINE_LOADER")/wineserver" -k 2>/dev/null; wineserver_wait; }'
start_xvfb openbox
xsetroot -solid "#2B4A6F"

if [ ! -f "$program" ]; then
  fail "$prefix: the scripted test build exists" "$program is missing"
  exit 0
fi

# An XEmbed tray host at the bottom edge, where Wine docks its icons.
trayer --edge bottom --align right --widthtype pixel --width 120 --heighttype pixel \
  --height 32 --SetDockType true --SetPartialStrut true --transparent false > /dev/null 2>&1 &
helpers+=($!)
for _ in $(seq 100); do
  xdotool search --class trayer > /dev/null 2>&1 && break
  sleep 0.05
done

wine_prefix "$work/prefix"

state=$work/state
mkdir -p "$state"
serve_site wine_road_site.py "$state"
if ! kill -0 "$site" 2> /dev/null || ! grep -q '^/ping' "$work/site.log"; then
  fail "$prefix: the road's site listens on 127.0.0.1:18080"
  exit 0
fi
: > "$work/site.log"

# colour_count FILE X Y W H RRGGBB: how many pixels of the box have the
# colour (as count_colour, counted by ImageMagick itself, fast enough to
# poll a screen).
colour_count() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -alpha off -fill black +opaque "#$6" \
    -fill white -opaque "#$6" -format '%[fx:mean*w*h]\n' info: 2> /dev/null |
    awk '{printf "%.0f\n", $1}'
}
requests() { grep -c -- "$1" "$work/site.log" 2>/dev/null; }
# requested TIMES TEXT: the site has seen that many requests with the text.
requested() { test "$(requests "$2")" -eq "$1"; }
# launch FOLDER: the launcher started there in the background.
launch() {
  (cd "$1" && exec "$WINE_LOADER" ./XqVantelScripted.exe > /dev/null 2>&1) &
  launcher=$!
}

# An answer of the "提示" box (or another box by NAME): waits for it, gives it
# the key, and fails when no box came or it stayed.
answer_dialog() {
  local dialog
  dialog=$(wait_visible "${2:-提示}" 10) || return 1
  xdotool windowactivate --sync "$dialog" 2> /dev/null
  sleep 0.2
  xdotool key "$1"
  wait_until 3 sh -c "! xdotool search --onlyvisible --name '^${2:-提示}\$' > /dev/null 2>&1"
}
# click X Y [COUNT]: presses held for a moment, as a hand presses (a press
# of no length starts a move of the skinned window under Wine that never
# ends); COUNT 2 is a double click.
click() {
  xdotool mousemove "$1" "$2"
  local i
  for i in $(seq "${3:-1}"); do
    [ "$i" -gt 1 ] && sleep 0.08
    xdotool mousedown 1
    sleep 0.03
    xdotool mouseup 1
  done
}
launcher_ended() { ! kill -0 "$launcher" 2> /dev/null; }
# The launcher's exit code once it has ended; 124 (and ended) when it had
# not.
exit_code() {
  launcher_ended || { kill_own "$launcher" 2> /dev/null; wait "$launcher" 2> /dev/null; launcher=; return 124; }
  wait "$launcher"
  local code=$?
  launcher=
  return $code
}
read -r area_x area_y area_w area_h < <(xprop -root _NET_WORKAREA |
  sed -E 's/.*= ([0-9]+), ([0-9]+), ([0-9]+), ([0-9]+).*/\1 \2 \3 \4/')
right=$((area_x + area_w))
bottom=$((area_y + area_h))
x0=$(((area_w - 1024) / 2))
y0=$(((area_h - 700) / 2))
# The windows' controls by name; the game window fills the work area.
read -r page_x page_y page_w page_h < <(control_box login browser)
read -r retry_x retry_y retry_w retry_h < <(control_box login retry)
read -r close_x close_y < <(control_centre login close)
read -r _ _ _ bar < <(control_rect game titlebar "$right" "$bottom")
read -r title_x title_y title_w title_h < <(control_box game title "$right" "$bottom")
read -r settings_x settings_y < <(control_centre game settings "$right" "$bottom")
read -r tray_x tray_y < <(control_centre game tray "$right" "$bottom")
# Two windows of the launcher, both at X Y.
login_screen_at() {
  [ "$(launcher_windows | wc -l)" = 2 ] && [ "$(launcher_windows | awk '{print $2, $3}' | sort -u)" = "$1" ]
}
# The green login page fills the browser rectangle of a login screen at X Y.
login_page_shown() {
  screenshot "$work/now.png"
  [ "$(colour_count "$work/now.png" $(($1 + page_x)) $(($2 + page_y)) "$page_w" "$page_h" 00C853)" -gt $((page_w * page_h * 9 / 10)) ]
}
game_window() { launcher_windows | awk '$2 == 0 && $3 == 0 {print $1}' | head -n1; }
upgrade_folder() { find "$WINEPREFIX/drive_c/users" -type d -name Upgrade -path '*yt_zvqk*' 2> /dev/null | head -n1; }

# The scripted engine on its own, each case of its test program counted.
check_engine() {
  local tests=$top/build/windows/tarvolen_scripted_browser_tests.exe
  local output=$top/build/windows/tarvolen_scripted_browser_tests-output.txt
  timeout 120 "$WINE_LOADER" "$tests" --site=http://127.0.0.1:18080 \
    --log="$(wine_path "$work/site.log")" 2>&1 | tr -d '\r' > "$output"
  local code=${PIPESTATUS[0]}
  sed -nE 's/^\[       OK \] ([^ ]+) \([0-9]+ ms\)$/PASS windows scripted engine: \1/p; s/^\[  FAILED  \] ([^ ]+) \([0-9]+ ms\)$/FAIL windows scripted engine: \1/p' \
    "$output" | tee -a "$TARVOLEN_RESULTS"
  expect "$prefix: the scripted engine's test program ran to its end" test "$code" -eq 0
}

check_game() {
# The login screen and its page; the update check once the page completed.
folder=$work/road
mkdir -p "$folder"
cp "$program" "$folder/"
# Long enough for the checks of the login screen before it.
echo 8 > "$state/enter-after"
: > "$work/site.log"
launch "$folder"
expect "$prefix: the login screen comes into view centred on the work area" \
  wait_until 60 login_screen_at "$x0 $y0"
expect "$prefix: with its page in place" wait_until 5 login_page_shown "$x0" "$y0"
cp "$work/now.png" "$shots/login.png"
wait_until 5 grep -q '^/Xq/qk/official/app.ini' "$work/site.log"
after_page() {
  awk '/^\/controller\/client.php/ && !page {page = NR} /^\/Xq\/qk\/official\/app.ini/ && !version {version = NR}
    END {exit !(page && version > page)}' "$work/site.log"
}
expect "$prefix: the version file is requested after the page" after_page
expect "$prefix: the finished page sends the active report" \
  wait_until 5 grep -q '^/controller/istat.controller.php?item=0926rhf8t2.*&ext_1=5&' "$work/site.log"
expect "$prefix: the skin window has the taskbar entry, the login window none" \
  test "$(for id in $(launcher_windows | awk '{print $1}'); do xprop -id "$id" _NET_WM_STATE | grep -c SKIP_TASKBAR; done | sort | tr '\n' ' ')" = "0 1 "

# Dragged by a see-through point of the login window, both move together;
# that is the place the login screen comes back to.
xdotool mousemove $((x0 + 150)) $((y0 + 250)) mousedown 1
for step in $(seq 1 10); do xdotool mousemove $((x0 + 150 + step * 10)) $((y0 + 250 + step * 5)); sleep 0.03; done
xdotool mouseup 1
x1=$((x0 + 100))
y1=$((y0 + 50))
expect "$prefix: dragging the login screen moves both of its windows" wait_until 3 login_screen_at "$x1 $y1"

# The page asks to enter the game.
game=
game_shown() {
  game=$(game_window)
  [ -n "$game" ] || return 1
  screenshot "$work/now.png"
  [ "$(colour_count "$work/now.png" 300 "$bar" $((right - 300)) $((bottom - bar)) D81B60)" -gt $(((right - 300) * (bottom - bar) * 9 / 10)) ]
}
expect "$prefix: the login page's refresh to the enter address opens the game window" wait_until 30 game_shown
cp "$work/now.png" "$shots/game.png"
expect "$prefix: the game page is requested once, by the game window" test "$(requests /controller/enter.php)" -eq 1
expect "$prefix: the game window fills the work area" \
  test "$(window_origin "$game") $(size_of "$game")" = "0 0 ${right}x$bottom"
expect "$prefix: its title bar is the skin's, the page below it" \
  test "$(colour_count "$shots/game.png" 0 0 "$right" "$bar" D81B60)" -eq 0
expect "$prefix: the login screen steps aside" test "$(launcher_windows | wc -l)" -eq 1
expect "$prefix: the game window has a taskbar entry" \
  sh -c "! xprop -id $game _NET_WM_STATE | grep -q SKIP_TASKBAR"

# The title text, the settings menu's reload, and the cache.
settings() { click "$settings_x" "$settings_y"; }
convert "$shots/game.png" -crop "${title_w}x${title_h}+$title_x+$title_y" "$work/title-before.png"
echo "Tarvolen server five, round two" > "$state/title"
settings
choose_menu_entry "$(menu_entry settings refresh)"
expect "$prefix: the settings menu's reload fetches the game page again" \
  wait_until 10 requested 2 /controller/enter.php
title_redrawn() {
  screenshot "$work/now.png"
  convert "$work/now.png" -crop "300x20+40+3" "$work/title-now.png"
  test "$(compare -metric AE "$work/title-before.png" "$work/title-now.png" null: 2>&1)" -gt 100
}
wait_until 10 title_redrawn
screenshot "$shots/title-changed.png"
convert "$shots/title-changed.png" -crop "${title_w}x${title_h}+$title_x+$title_y" "$work/title-after.png"
expect "$prefix: the title bar shows the page's new title" \
  test "$(compare -metric AE "$work/title-before.png" "$work/title-after.png" null: 2>&1)" -gt 100
cached_pages() {
  find "$WINEPREFIX/drive_c/users" -ipath '*/INetCache/*' -type f \( -name 'client*' -o -name 'enter*' \) | wc -l
}
expect "$prefix: WinINet's cache holds the pages" test "$(cached_pages)" -gt 0
settings
choose_menu_entry "$(menu_entry settings clear-cache)"
expect "$prefix: clearing the cache confirms it" answer_dialog Return
expect "$prefix: ... and the pages are gone from WinINet's cache" test "$(cached_pages)" -eq 0

# Logon start in the Run value, on and off.
run_value() {
  "$WINE_LOADER" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Run' 2> /dev/null | tr -d '\r' | grep REG_SZ
}
settings
choose_menu_entry "$(menu_entry settings autorun)"
expected_run="\"$(wine_path "$folder")\\XqVantelScripted.exe\" /autorun"
expect "$prefix: the menu's logon start writes the Run value, the program quoted, with /autorun" \
  test "$(run_value | sed -E 's/^ *Tarvolen +REG_SZ +//')" = "$expected_run"
settings
choose_menu_entry "$(menu_entry settings autorun)"
expect "$prefix: choosing it again removes the value" test -z "$(run_value)"

# Restore and fill by double clicks on the title bar; the drag when restored.
cx=$(((right - 1250) / 2))
cy=$(((bottom - 700) / 2))
placed() { test "$(window_origin "$game") $(size_of "$game")" = "$1"; }
click 700 12 2
expect "$prefix: a double click on the title bar restores it centred at 1250 x 700" \
  wait_until 5 placed "$cx $cy 1250x700"
screenshot "$shots/restored.png"
click $((cx + 700)) $((cy + 12)) 2
expect "$prefix: another fills the work area again" wait_until 5 placed "0 0 ${right}x$bottom"
xdotool mousemove 700 12 mousedown 1
for step in $(seq 1 10); do xdotool mousemove $((700 + step * 10)) $((12 + step * 5)); sleep 0.03; done
xdotool mouseup 1
sleep 0.5
expect "$prefix: the filled window does not drag" placed "0 0 ${right}x$bottom"
click 700 12 2
wait_until 5 placed "$cx $cy 1250x700"
xdotool mousemove $((cx + 700)) $((cy + 12)) mousedown 1
for step in $(seq 1 10); do xdotool mousemove $((cx + 700 + step * 10)) $((cy + 12 + step * 5)); sleep 0.03; done
xdotool mouseup 1
expect "$prefix: the restored window drags by its title bar" \
  wait_until 3 placed "$((cx + 100)) $((cy + 50)) 1250x700"
click $((cx + 100 + 700)) $((cy + 50 + 12)) 2
wait_until 5 placed "0 0 ${right}x$bottom"

# The tray button: hidden, with an icon in the tray; a click brings it back.
click "$tray_x" "$tray_y"
expect "$prefix: the tray button hides the game window" wait_until 5 is_hidden "$game"
screenshot "$shots/in-tray.png"
# Wine's icon: its window docked in the tray host's panel ("W H +X +Y"
# absolute), printed as its centre.
tray_icon_centre() {
  local id
  for id in $(xdotool search --name '^panel$' 2> /dev/null); do
    xwininfo -tree -id "$id" 2> /dev/null | grep '"explorer.exe"' |
      sed -E 's/.*\) +([0-9]+)x([0-9]+)\+-?[0-9]+\+-?[0-9]+ +\+(-?[0-9]+)\+(-?[0-9]+).*/\1 \2 \3 \4/' |
      awk '{print $3 + int($1 / 2), $4 + int($2 / 2); exit}'
  done | head -n1
}
ix= iy=
icon_docked() { read -r ix iy < <(tray_icon_centre) && [ -n "$ix" ]; }
expect "$prefix: Wine's icon stands in the tray" wait_until 5 icon_docked
click "${ix:-0}" "${iy:-0}"
expect "$prefix: a click on the icon brings the game window back" wait_until 5 is_viewable "$game"
expect "$prefix: ... filling the work area as before" wait_until 3 placed "0 0 ${right}x$bottom"

# The close question in the game; the page's way back to the login screen.
xdotool windowactivate --sync "$game" 2> /dev/null
xdotool key alt+F4
expect "$prefix: closing the game window asks first" answer_dialog Return
expect "$prefix: No, the default, keeps the game" is_viewable "$game"
echo 0.3 > "$state/return-after"
settings
choose_menu_entry "$(menu_entry settings refresh)"
expect "$prefix: the page's refresh to the return address closes the game window" \
  wait_until 10 is_hidden "$game"
expect "$prefix: the login screen comes back at its old place" wait_until 10 login_screen_at "$x1 $y1"
expect "$prefix: and loads its page again" wait_until 10 requested 2 /controller/client.php
expect "$prefix: which shows in place" wait_until 5 login_page_shown "$x1" "$y1"
cp "$work/now.png" "$shots/login-again.png"
expect "$prefix: the version file was requested once in the whole run" \
  test "$(requests /Xq/qk/official/app.ini)" -eq 1

# The quit questions of the login screen.
click $((x1 + close_x)) $((y1 + close_y))
expect "$prefix: the login window's close button asks before quitting" answer_dialog Return
expect "$prefix: No keeps the launcher" kill -0 "$launcher"
skin=$(for id in $(launcher_windows | awk '{print $1}'); do
  xprop -id "$id" _NET_WM_STATE | grep -q SKIP_TASKBAR || echo "$id"; done | head -n1)
xdotool windowactivate --sync "$skin" 2> /dev/null
xdotool key alt+F4
expect "$prefix: closing the skin window asks too" answer_dialog alt+y
expect "$prefix: Yes ends the launcher" wait_until 10 launcher_ended
expect "$prefix: ... with exit code 0" exit_code
}

check_upgrade() {
# The upgrade road. Both launchers are signed by a throwaway publisher of
# this run whose certificate the prefix trusts, as a player's Windows trusts
# a real publisher's issuer; the package is accepted only with that
# publisher's signature. The package records the command line it gets.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Tarvolen Road Test Publisher" \
  -addext "extendedKeyUsage=codeSigning" -keyout "$work/sign.key" -out "$work/sign.crt" > /dev/null 2>&1
openssl x509 -in "$work/sign.crt" -outform DER -out "$work/sign.der"
"$WINE_LOADER" "$tools/trust_root.exe" "$(wine_path "$work/sign.der")"
authenticode() {
  rm -f "$2"
  osslsigncode sign -certs "$work/sign.crt" -key "$work/sign.key" -h sha256 -in "$1" -out "$2" > /dev/null
}
printf '[version]\r\ncurrentversion=3.0.0.1\r\nupgraderange=2000-3000\r\n' > "$state/app.ini"
# upgrade_run NAME: a signed launcher in a fresh folder up to the confirmed
# upgrade notice and the package's request.
upgrade_run() {
  folder=$work/$1
  mkdir -p "$folder"
  authenticode "$program" "$folder/XqVantelScripted.exe"
  : > "$work/site.log"
  launch "$folder"
  local notice
  notice=$(wait_visible '升级提醒' 60) || return 1
  wait_settled "$shots/$1-notice.png"
  answer_dialog Return '升级提醒' || return 1
  wait_until 20 grep -q '^/Xq/qk/official/Xqqk.exe' "$work/site.log"
}

cp "$tools/record_command_line.exe" "$state/package"
expect "$prefix: a newer version is announced in the message box, and the package fetched" \
  upgrade_run unsigned
expect "$prefix: the notice came after the page had completed" after_page
expect "$prefix: the unsigned package is refused and the login screen comes back" \
  wait_until 20 login_screen_at "$x0 $y0"
upgrades=$(upgrade_folder)
refused() {
  test ! -e "$upgrades/XqVantelUpgrade.exe" -a ! -e "$upgrades/command_line.txt" &&
    ! grep -qs lastUpgradeVer "$upgrades/LastUpgrade.ini"
}
expect "$prefix: ... deleted, never started, and the upgrade not recorded" refused
expect "$prefix: ... and the launcher runs on" kill -0 "$launcher"
"$WINE_LOADER" "$tools/close_window.exe" XqVantel > /dev/null 2>&1
wait_until 10 launcher_ended
exit_code

authenticode "$tools/record_command_line.exe" "$state/package"
expect "$prefix: again announced for the signed package, and fetched" upgrade_run signed
upgrades=$(upgrade_folder)
started_silently() { test "$(cat "$upgrades/command_line.txt" 2> /dev/null)" = " /S"; }
expect "$prefix: the signed package is started with \" /S\"" wait_until 20 started_silently
expect "$prefix: and the launcher ends" wait_until 20 launcher_ended
expect "$prefix: ... with exit code 0" exit_code
expect "$prefix: the upgrade is recorded as tried" \
  test "$(ini_get "$upgrades/LastUpgrade.ini" version lastUpgradeVer)" = 3.0.0.1
}

check_error() {
# A login page answered with an error status: the error layout with its
# retry text; the retry loads the page once the site answers again.
echo 503 > "$state/login-status"
folder=$work/error
mkdir -p "$folder"
cp "$program" "$folder/"
: > "$work/site.log"
launch "$folder"
error_layout() {
  login_screen_at "$x0 $y0" || return 1
  screenshot "$work/now.png"
  [ "$(colour_count "$work/now.png" $((x0 + retry_x)) $((y0 + retry_y)) "$retry_w" "$retry_h" FFFF00)" -gt 50 ]
}
expect "$prefix: a login page answered with 503 shows the error layout's retry text" \
  wait_until 60 error_layout
cp "$work/now.png" "$shots/error.png"
expect "$prefix: ... records the address as ErrorUrl" \
  grep -q '/controller/client.php?game_id=313' <<< "$(ini_get "$folder/Vantel.ini" Error ErrorUrl)"
expect "$prefix: ... and shows no page" test "$(colour_count "$shots/error.png" 0 0 1920 1080 00C853)" -eq 0
rm -f "$state/login-status"
read -r tx ty < <(first_of_colour "$shots/error.png" $((x0 + retry_x)) $((y0 + retry_y)) "$retry_w" "$retry_h" FFFF00)
click "${tx:-0}" "${ty:-0}"
expect "$prefix: the retry loads the page" wait_until 10 login_page_shown "$x0" "$y0"
cp "$work/now.png" "$shots/retried.png"
"$WINE_LOADER" "$tools/close_window.exe" XqVantel > /dev/null 2>&1
wait_until 10 launcher_ended
exit_code
}

parts=("$@")
[ ${#parts[@]} -gt 0 ] || parts=(engine game upgrade error)
for part in "${parts[@]}"; do
  case $part in
    engine) check_engine ;;
    game) check_game ;;
    upgrade) check_upgrade ;;
    error) check_error ;;
    *) fail "$prefix: known part $part" ;;
  esac
done
