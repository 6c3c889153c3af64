#!/usr/bin/env bash
# The browsers' keys and a page's requests as a player meets them (Linux
# build), on a virtual display with openbox and a dock at the bottom, against
# the site of tests/e2e/keys_site.py on 127.0.0.1:18080: typing at once into
# the login page's autofocus field, F5 and Ctrl+R reloading the page, print
# requests without a click refused and one after a click shown, full screen
# in the game window and back with Escape, and a termination request ending
# the program within a second with a message box, a popup menu or the print
# dialog open. Screenshots are kept in build/e2e/keys/.
#
#   browser_keys_checks.sh
set -uo pipefail
. "$(dirname "$0")/../lib/check_script.sh"

begin_checks keys-linux keys
game=
start_xvfb openbox
xsetroot -solid "#2B4A6F"
use_program linux
prefix="linux browser keys"

# A dock at the bottom edge, so the work area is smaller than the screen.
trayer --edge bottom --align right --widthtype pixel --width 120 --heighttype pixel \
  --height 32 --SetDockType true --SetPartialStrut true --transparent false >/dev/null 2>&1 &
helpers+=($!)
for _ in $(seq 100); do
  xdotool search --class trayer >/dev/null 2>&1 && break
  sleep 0.05
done
read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/ {split($2, s, "x"); print s[1], s[2]}')
# The window manager has taken the dock's edge off the work area.
dock_reserved() {
  local h
  h=$(xprop -root _NET_WORKAREA | sed -E 's/.*= ([0-9]+), ([0-9]+), ([0-9]+), ([0-9]+).*/\4/')
  [ -n "$h" ] && [ "$h" -lt "$screen_h" ]
}
wait_until 10 dock_reserved
read -r _ _ area_w area_h < <(xprop -root _NET_WORKAREA | sed -E 's/.*= ([0-9]+), ([0-9]+), ([0-9]+), ([0-9]+).*/\1 \2 \3 \4/')
# The windows' controls by name; the game window fills the work area.
read -r page_x page_y _ < <(control_rect login browser)
read -r close_x close_y < <(control_centre login close)
read -r _ _ _ bar < <(control_rect game titlebar "$area_w" "$area_h")
read -r settings_x settings_y < <(control_centre game settings "$area_w" "$area_h")

count_of() {
  grep -c -- "$1" "$work/site.log" 2>/dev/null
}
wait_count() {  # TEXT COUNT [SECONDS]: until the site has seen TEXT COUNT times
  for _ in $(seq "$((${3:-10} * 10))"); do
    [ "$(count_of "$1")" -ge "$2" ] && return 0
    sleep 0.1
  done
  return 1
}
# The login screen's top-left corner once it is on the screen.
login_origin() {
  for _ in $(seq 200); do
    local found
    found=$(launcher_windows | awk '$2 >= 0 && $3 >= 0 {print $2, $3}' | head -n1)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.05
  done
  return 1
}
game_window() {
  for _ in $(seq 100); do
    local found
    found=$(launcher_windows | awk '$2 == 0 && $3 == 0 {print $1}' | head -n1)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}
print_dialog_open() {
  wait_visible 'Print' "${1:-5}" >/dev/null
}
# Sends the launcher SIGTERM; succeeds when it ended within a second.
ends_within_a_second_on_term() {
  kill_own -TERM "$launcher"
  for _ in $(seq 10); do
    sleep 0.1
    kill -0 "$launcher" 2>/dev/null || { wait "$launcher" 2>/dev/null; launcher=; return 0; }
  done
  return 1
}
fresh_launch() {
  : > "$work/site.log"
  launch "$(fresh_folder)"
  read -r lx ly < <(login_origin)
}
enter_game() {
  game=
  xdotool mousemove $((lx + page_x + 20 + 100)) $((ly + page_y + 120 + 30)) click 1
  game=$(game_window) || return 1
  wait_count /game-printed-at-load 1 10
}

serve_site keys_site.py

# 1. Keys typed as soon as the login screen is there reach its field.
fresh_launch
xdotool type --delay 50 "abc"
expect "$prefix: keys typed at once reach the autofocus field" wait_count "/typed?v=abc" 1 10
sleep 0.5
screenshot "$shots/login-typed.png"
expect "$prefix: the login page's print at load opened no dialog" \
  sh -c "[ $(count_of /login-printed-at-load) -ge 1 ] && ! xdotool search --onlyvisible --name '^Print\$' >/dev/null"

# 2. F5 and Ctrl+R reload the login page.
loads=$(count_of /controller/client.php)
printed=$(count_of /login-printed-at-load)
xdotool key F5
expect "$prefix: F5 reloads the login page" wait_count /controller/client.php $((loads + 1))
wait_count /login-printed-at-load $((printed + 1))
xdotool key ctrl+r
expect "$prefix: Ctrl+R reloads the login page" wait_count /controller/client.php $((loads + 2))
wait_count /login-printed-at-load $((printed + 2))
expect "$prefix: the reloaded login screen stays where it was" \
  test "$(login_origin)" = "$lx $ly"

# 3. The game window: print at load refused, full screen and back.
expect "$prefix: the login page's link opens the game window" enter_game
sleep 0.5
expect "$prefix: the game page's print at load opened no dialog" \
  sh -c "! xdotool search --onlyvisible --name '^Print\$' >/dev/null"
before=$(size_of "$game")
screenshot "$shots/game.png"
xdotool mousemove 120 $((bar + 50)) click 1
expect "$prefix: the game page went full screen" wait_count "/fs?state=1" 1
full_screen_size() { test "$(size_of "$game")" = "${screen_w}x${screen_h}"; }
wait_until 10 full_screen_size && wait_settled "$shots/game-full-screen.png"
expect "$prefix: full screen covers the whole screen, dock included" \
  test "$(size_of "$game")" = "${screen_w}x${screen_h}"
expect "$prefix: the page covers the title bar in full screen" \
  test "$(count_colour "$shots/game-full-screen.png" 300 0 $((screen_w - 300)) "$bar" D81B60)" -gt $(((screen_w - 300) * bar * 9 / 10))
xdotool key Escape
expect "$prefix: Escape leaves full screen" wait_count "/fs?state=0" 1
size_back() { test "$(size_of "$game")" = "$before"; }
wait_until 10 size_back && wait_settled "$shots/game-back.png"
expect "$prefix: the window fills the work area again" test "$(size_of "$game")" = "$before"
expect "$prefix: the title bar is back" \
  test "$(count_colour "$shots/game-back.png" 0 0 "$area_w" "$bar" D81B60)" -eq 0
expect "$prefix: F5 reloads the game page" \
  sh -c "loads=\$(grep -c /controller/enter.php '$work/site.log'); xdotool key F5; for i in \$(seq 50); do [ \$(grep -c /controller/enter.php '$work/site.log') -gt \$loads ] && exit 0; sleep 0.1; done; exit 1"
# The reloaded page has run.
wait_count /game-printed-at-load 2

# 4. A click's print request shows the dialog; SIGTERM ends the program.
xdotool mousemove 120 $((bar + 150)) click 1
expect "$prefix: a click's print request opens the print dialog" print_dialog_open 10
screenshot "$shots/game-print-dialog.png"
expect "$prefix: SIGTERM with the print dialog open ends the program within a second" \
  ends_within_a_second_on_term

# 5. SIGTERM with the quit question open.
fresh_launch
xdotool mousemove $((lx + close_x)) $((ly + close_y)) click 1
expect "$prefix: the close button asks" wait_visible '提示' 5
screenshot "$shots/login-question.png"
expect "$prefix: SIGTERM with a message box open ends the program within a second" \
  ends_within_a_second_on_term

# 6. SIGTERM with the game window's settings menu open.
fresh_launch
expect "$prefix: the game window opens again" enter_game
sleep 0.5
mark_screen
xdotool mousemove "$settings_x" "$settings_y" click 1
wait_screen_change
screenshot "$shots/game-settings-menu.png"
# The menu is a white box under the button, over the magenta page.
expect "$prefix: the settings menu is open" \
  test "$(count_colour "$shots/game-settings-menu.png" $((area_w - 200)) "$bar" 200 80 FFFFFF)" -gt 4000
expect "$prefix: SIGTERM with a popup menu open ends the program within a second" \
  ends_within_a_second_on_term
