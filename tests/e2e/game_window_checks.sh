#!/usr/bin/env bash
# The game window as a player meets it (Linux build), on a virtual display
# with openbox and an XEmbed tray (trayer), against the plain game site of
# tests/e2e/other_site.py: entering from the login page, the game page under
# the skinned title bar over the whole work area, the title following the
# page, the link buttons, restoring and filling, dragging, minimising, the
# settings menu (logon start, refresh, cache), hiding into the tray and back,
# the tray's exit, the close question, the page's way back to the login, and
# entering again. Screenshots of each state are kept in build/e2e/game/.
#
#   game_window_checks.sh
set -uo pipefail
. "$(dirname "$0")/../lib/check_script.sh"

begin_checks game-linux game
start_xvfb openbox
xsetroot -solid "#2B4A6F"
use_program linux
use_recorder_browser
prefix="linux game window"

# A tray host at the bottom edge, as an older desktop's panel has it.
trayer --edge bottom --align right --widthtype pixel --width 120 --heighttype pixel \
  --height 32 --SetDockType true --SetPartialStrut true --transparent false >/dev/null 2>&1 &
helpers+=($!)
for _ in $(seq 100); do
  xprop -root | grep -q '_NET_SYSTEM_TRAY_S0\|_NET_WORKAREA' && xdotool search --class trayer >/dev/null 2>&1 && break
  sleep 0.05
done
work_area() {
  xprop -root _NET_WORKAREA | sed -E 's/.*= ([0-9]+), ([0-9]+), ([0-9]+), ([0-9]+).*/\1 \2 \3 \4/'
}
# The window manager has taken the tray host's edge off the work area.
panel_reserved() {
  local _x _y _w h
  read -r _x _y _w h < <(work_area)
  [ -n "$h" ] && [ "$h" -lt "$(xdpyinfo | awk '/dimensions:/ {split($2, s, "x"); print s[2]}')" ]
}
wait_until 10 panel_reserved
read -r area_x area_y area_w area_h < <(work_area)
right=$((area_x + area_w))
bottom=$((area_y + area_h))

# The game window: the one visible window of the launcher at the top left.
game_window() {
  for _ in $(seq "$((${1:-10} * 10))"); do
    local found
    found=$(launcher_windows | awk '$2 == 0 && $3 == 0 {print $1}' | head -n1)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}
# link_shown X Y: the login page's enter link (#1030f0) is drawn there.
link_shown() {
  screenshot "$work/link-point.png" && [ "$(pixel "$work/link-point.png" "$1" "$2")" = 1030F0 ]
}
enter_game() {
  local before
  before=$(grep -c /controller/enter.php "$work/site.log" 2>/dev/null)
  read -r lx ly < <(launcher_windows | awk 'NR == 1 {print $2, $3}')
  read -r page_x page_y _ < <(control_rect login browser)
  # The login page's link is on the screen before it is clicked (after a
  # return its page loads anew, slowly on a loaded machine).
  wait_until 15 link_shown $((lx + page_x + 100)) $((ly + page_y + 50))
  xdotool mousemove $((lx + page_x + 100)) $((ly + page_y + 50)) click 1
  for _ in $(seq 100); do
    [ "$(grep -c /controller/enter.php "$work/site.log")" -gt "$before" ] && break
    sleep 0.1
  done
  game=$(game_window 10) || return 1
  wait_for_log /game/frame.html 10
  wait_until 10 placed "0 0 ${right}x${bottom}" && wait_settled "$work/entered.png"
}
# placed "X Y WxH": the game window stands there with that size.
placed() {
  test "$(window_origin "$game") $(size_of "$game")" = "$1"
}
# more_than N TEXT: the site has seen more than N requests with the text.
more_than() {
  test "$(grep -c -- "$2" "$work/site.log")" -gt "$1"
}
iconic() {
  xprop -id "$game" WM_STATE | grep -qi iconic
}
# Both windows of the login screen shown, over each other.
test_login_shown() {
  [ "$(launcher_windows | wc -l)" = 2 ] && [ "$(launcher_windows | awk '{print $2, $3}' | sort -u | wc -l)" = 1 ]
}
login_back_at() {
  for _ in $(seq 50); do
    [ "$(launcher_windows | wc -l)" = 2 ] &&
      [ "$(launcher_windows | awk '{print $2, $3}' | sort -u)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

start_site
# A folder with a space, as "Program Files" has one.
folder="$work/Tarvolen Games"
mkdir -p "$folder"
copy_program "$folder"
launch "$folder"
wait_for_log istat 30
wait_until 10 test_login_shown
read -r login_x login_y < <(launcher_windows | awk 'NR == 1 {print $2, $3}')

# The filled window's controls by name: its client area is the work area's
# right and bottom (it stands at 0, 0).
read -r _ _ _ bar < <(control_rect game titlebar "$right" "$bottom")
read -r title_x title_y title_w title_h < <(control_box game title "$right" "$bottom")
read -r settings_x settings_y < <(control_centre game settings "$right" "$bottom")
read -r minimize_x minimize_y < <(control_centre game minimize "$right" "$bottom")
read -r tray_x tray_y < <(control_centre game tray "$right" "$bottom")

# 1. Entering: the game page under the title bar, over the whole work area.
expect "$prefix: the login page's request opens the game window" enter_game
screenshot "$shots/filled.png"
expect "$prefix: it fills the work area from 0, 0" test "$(size_of "$game")" = "${right}x${bottom}"
expect "$prefix: the login screen is hidden" test "$(launcher_windows | wc -l)" -eq 1
expect "$prefix: the game page fills the window below the title bar" \
  test "$(count_colour "$shots/filled.png" 300 "$bar" $((right - 300)) $((bottom - bar)) D81B60)" -gt $(((right - 300) * (bottom - bar) * 9 / 10))
expect "$prefix: the title bar is the skin's, not the page" \
  test "$(count_colour "$shots/filled.png" 0 0 "$right" "$bar" D81B60)" -eq 0
expect "$prefix: the window has a taskbar entry" \
  sh -c "! xprop -id $game _NET_WM_STATE | grep -q SKIP_TASKBAR"
convert "$shots/filled.png" -crop "${title_w}x${title_h}+$title_x+$title_y" "$work/title-before.png"
mark_screen
xdotool mousemove 120 $((bar + 50)) click 1
wait_screen_change
screenshot "$work/title-after.png.full.png"
convert "$work/title-after.png.full.png" -crop "${title_w}x${title_h}+$title_x+$title_y" "$work/title-after.png"
expect "$prefix: the title text follows the page's title" \
  test "$(compare -metric AE "$work/title-before.png" "$work/title-after.png" null: 2>&1)" -gt 20
cp "$work/title-after.png.full.png" "$shots/title-changed.png"

# 2. The link buttons open their pages; recharge with server and player.
for link in recharge official forum service; do
  read -r link_x link_y < <(control_centre game "$link" "$right" "$bottom")
  xdotool mousemove "$link_x" "$link_y" click 1
  sleep 0.3
done
for _ in $(seq 50); do [ "$(wc -l < "$work/opened.txt" 2>/dev/null)" = 4 ] && break; sleep 0.1; done
expect "$prefix: recharge opens the payment page with server and player" \
  grep -q 'select.php.*5.*zed\|select.php.*zed.*5' "$work/opened.txt"
expect "$prefix: the official site's button opens its page" grep -qx 'http://127.0.0.1:18080/' "$work/opened.txt"
expect "$prefix: the forum button opens its page" grep -q '/list-3268-1.html$' "$work/opened.txt"
expect "$prefix: the service button opens its page" grep -q '/service.html$' "$work/opened.txt"

# 3. Restore and fill: a double click on the title bar, the maximise button.
xdotool mousemove 700 12 click --repeat 2 --delay 80 1
cx=$(((right - 1250) / 2))
cy=$(((bottom - 700) / 2))
wait_until 10 placed "$cx $cy 1250x700" && wait_settled "$shots/restored.png"
expect "$prefix: a double click restores it centred at 1250 x 700" \
  test "$(window_origin "$game") $(size_of "$game")" = "$cx $cy 1250x700"
read -r maximize_x maximize_y < <(control_centre game maximize 1250 700)
xdotool mousemove $((cx + maximize_x)) $((cy + maximize_y)) click 1
wait_until 10 placed "0 0 ${right}x${bottom}"
expect "$prefix: the maximise button fills the work area again" \
  test "$(window_origin "$game") $(size_of "$game")" = "0 0 ${right}x${bottom}"
xdotool mousemove 700 12 mousedown 1
for step in $(seq 1 10); do xdotool mousemove $((700 + step * 10)) $((12 + step * 5)); sleep 0.03; done
xdotool mouseup 1
sleep 0.5
expect "$prefix: the filled window does not drag" test "$(window_origin "$game")" = "0 0"
xdotool mousemove 700 12 click --repeat 2 --delay 80 1
wait_until 10 placed "$cx $cy 1250x700"
xdotool mousemove $((cx + 700)) $((cy + 12)) mousedown 1
for step in $(seq 1 10); do xdotool mousemove $((cx + 700 + step * 10)) $((cy + 12 + step * 5)); sleep 0.03; done
xdotool mouseup 1
wait_until 5 placed "$((cx + 100)) $((cy + 50)) 1250x700"
expect "$prefix: the restored window drags by its title bar" \
  test "$(window_origin "$game")" = "$((cx + 100)) $((cy + 50))"
xdotool mousemove $((cx + 100 + 700)) $((cy + 50 + 12)) click --repeat 2 --delay 80 1
wait_until 10 placed "0 0 ${right}x${bottom}"

# 4. The settings menu: logon start on and off, refresh, the cache.
autostart=$XDG_CONFIG_HOME/autostart/Tarvolen.desktop
xdotool mousemove "$settings_x" "$settings_y" click 1
choose_menu_entry "$(menu_entry settings autorun)"
screenshot "$shots/settings-menu-done.png"
expect "$prefix: the menu's logon start writes the autostart entry" test -f "$autostart"
expect "$prefix: whose Exec line starts the program, quoted, with /autorun" \
  grep -qxF "Exec=\"$folder/xqvantel\" /autorun" "$autostart"
mark_screen
xdotool mousemove "$settings_x" "$settings_y" click 1
wait_screen_change
screenshot "$shots/settings-menu.png"
xdotool key Escape
sleep 0.3
expect "$prefix: a dismissed menu changes nothing" test -f "$autostart"
xdotool mousemove "$settings_x" "$settings_y" click 1
choose_menu_entry "$(menu_entry settings autorun)"
expect "$prefix: choosing it again removes the entry" test ! -e "$autostart"
pages=$(grep -c /controller/enter.php "$work/site.log")
frames=$(grep -c /game/frame.html "$work/site.log")
xdotool mousemove "$settings_x" "$settings_y" click 1
choose_menu_entry "$(menu_entry settings refresh)"
wait_until 10 more_than "$frames" /game/frame.html
expect "$prefix: refresh reloads the game page" \
  test "$(grep -c /controller/enter.php "$work/site.log")" -gt "$pages"
xdotool mousemove "$settings_x" "$settings_y" click 1
choose_menu_entry "$(menu_entry settings clear-cache)"
expect "$prefix: clearing the cache confirms it" answer_dialog Return

# 5. Minimise, then the tray: hidden with an icon, back with a click.
xdotool mousemove "$minimize_x" "$minimize_y" click 1
wait_until 10 iconic
expect "$prefix: minimise minimises" sh -c "xprop -id $game WM_STATE | grep -qi iconic"
xdotool windowactivate "$game" 2>/dev/null || xdotool windowmap "$game"
shown_again() { is_viewable "$game" && ! iconic; }
wait_until 10 shown_again
# The icon: the launcher's window embedded in the tray host's panel.
geometry_of() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /^  Width:/ {w=$2} /^  Height:/ {h=$2} END {print x, y, w, h}'
}
tray_icon_centre() {
  local id px py pw ph x y w h
  for id in $(xdotool search --class trayer 2>/dev/null); do
    read -r px py pw ph < <(geometry_of "$id")
    [ "$pw" -ge 100 ] && break
  done
  [ "${pw:-0}" -ge 100 ] || return 1
  for id in $(xdotool search --onlyvisible --classname xqvantel 2>/dev/null); do
    read -r x y w h < <(geometry_of "$id")
    if [ "$x" -ge "$px" ] && [ "$y" -ge "$py" ] && [ $((x + w)) -le $((px + pw)) ] && [ $((y + h)) -le $((py + ph)) ]; then
      echo "$((x + w / 2)) $((y + h / 2))"
      return 0
    fi
  done
  return 1
}
in_tray() { is_hidden "$game" && tray_icon_centre > /dev/null; }
xdotool mousemove "$tray_x" "$tray_y" click 1
wait_until 10 in_tray
screenshot "$shots/in-tray.png"
expect "$prefix: the tray button hides the window" is_hidden "$game"
read -r ix iy < <(tray_icon_centre)
expect "$prefix: an icon stands in the tray" test -n "${ix:-}"
xdotool mousemove "${ix:-0}" "${iy:-0}" click 1
wait_until 10 is_viewable "$game"
expect "$prefix: a click on the icon brings the window back" is_viewable "$game"
xdotool mousemove "$tray_x" "$tray_y" click 1
wait_until 10 in_tray
read -r ix iy < <(tray_icon_centre)
xdotool mousemove "${ix:-0}" "${iy:-0}" click 3
choose_menu_entry "$(menu_entry tray exit)"
expect "$prefix: the tray's exit asks first" answer_dialog Return
expect "$prefix: No leaves the window in the tray" is_hidden "$game"
xdotool mousemove "${ix:-0}" "${iy:-0}" click 3
choose_menu_entry "$(menu_entry tray exit)"
expect "$prefix: Yes closes the game" answer_dialog alt+y
expect "$prefix: the login screen comes back where it was" login_back_at "$login_x $login_y"
screenshot "$shots/login-again.png"
expect "$prefix: and loads its page again" test "$(grep -c /controller/client.php "$work/site.log")" -ge 2

# 6. Entering again; the close question; the page's way back.
expect "$prefix: entering works again" enter_game
ask_to_close "$game"
expect "$prefix: closing by the window manager asks first" answer_dialog Return
expect "$prefix: No, the default, keeps the game" is_viewable "$game"
xdotool mousemove $((20 + 120)) $((bar + 120 + 50)) click 1
expect "$prefix: the frame's return-to-login address closes the game at once" login_back_at "$login_x $login_y"
expect "$prefix: without a question" sh -c "! xdotool search --onlyvisible --name '^提示\$' >/dev/null 2>&1"
expect "$prefix: and the launcher keeps running" kill -0 "$launcher"
quit_launcher
