#!/usr/bin/env bash
# The launcher program itself, started the way an installer, a shortcut or a
# player starts it: copied alone into an empty folder, on a virtual display.
#
#   program_checks.sh linux|windows
set -uo pipefail
. "$(dirname "$0")/../lib/check_script.sh"

platform=$1
begin_checks "program-$platform"
start_xvfb openbox

use_program "$platform"

prefix="$platform program"

# First start of any kind on a machine without settings.
folder=$(fresh_folder)
start "$folder" /uninstallsucc
expect "$prefix: uninstall report start exits 0" test $? -eq 0
expect "$prefix: writes InstallTime as local time" \
  grep -Eq '^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}$' <<< "$(ini_get "$folder/Vantel.ini" Install InstallTime)"
expect "$prefix: counts the uninstall report start as run 1" \
  test "$(ini_get "$folder/Vantel.ini" Common RunCount)" = 1
# Beside the program (and on Linux its screen module) only its settings.
expect "$prefix: leaves only its settings beside it" \
  test "$(ls "$folder" | grep -vxF -e "$name" -e xqvantel-screen.so)" = Vantel.ini

# The run counter by mode.
folder=$(fresh_folder)
printf '[Common]\r\nRunCount=41\r\n[Install]\r\nInstallTime=\r\n' > "$folder/Vantel.ini"
start "$folder" /setupsucc
expect "$prefix: install report start exits 0" test $? -eq 0
expect "$prefix: install report start is not counted" test "$(ini_get "$folder/Vantel.ini" Common RunCount)" = 41
expect "$prefix: empty InstallTime is overwritten" test -n "$(ini_get "$folder/Vantel.ini" Install InstallTime)"
start "$folder" /ShowDeskTop
expect "$prefix: desktop start is not counted" test "$(ini_get "$folder/Vantel.ini" Common RunCount)" = 41
start "$folder" /uninstallsucc
expect "$prefix: uninstall report start counts 41 to 42" test "$(ini_get "$folder/Vantel.ini" Common RunCount)" = 42

# Show-desktop mode: no window ever mapped, the desktop toggled.
folder=$(fresh_folder)
"$top/build/linux-test/tests/x11_map_watch" --inside-frames > "$work/maps.txt" &
watcher=$!
for _ in $(seq 100); do grep -q ready "$work/maps.txt" 2>/dev/null && break; sleep 0.05; done
before=$(xprop -root _NET_SHOWING_DESKTOP 2>/dev/null | awk '{print $NF}')
start "$folder" /ShowDeskTop
code=$?
sleep 0.3
watched=0
kill_own "$watcher" && wait "$watcher" && watched=1
after=$(xprop -root _NET_SHOWING_DESKTOP 2>/dev/null | awk '{print $NF}')
expect "$prefix: desktop start exits 0" test "$code" -eq 0
expect "$prefix: desktop start maps no window" test "$watched:$(grep -cv '^ready$' "$work/maps.txt")" = 1:0
if [ "$platform" = linux ]; then
  expect "$prefix: desktop start toggles the window manager's desktop" test "$before" != "$after"
fi

# Normal mode runs until it is asked to end, then exits 0. While it runs, a
# second normal start hands over to it and ends at once: no run counted, no
# second pair of windows; the report and desktop starts still run.
wait_for_windows() {
  for _ in $(seq 100); do
    [ "$(xdotool search --onlyvisible --name '^Tarvolen$' 2>/dev/null | wc -l)" -ge 2 ] && return 0
    sleep 0.1
  done
  return 1
}
second_start() {
  local windows code
  windows=$(xdotool search --onlyvisible --name '^Tarvolen$' 2>/dev/null | wc -l)
  START_LIMIT=15 start "$folder"
  code=$?
  expect "$prefix: a second normal start ends with 0 at once" test "$code" -eq 0
  sleep 0.5
  expect "$prefix: ... without a second pair of windows" \
    test "$(xdotool search --onlyvisible --name '^Tarvolen$' 2>/dev/null | wc -l)" -eq "$windows"
  expect "$prefix: ... and without counting a run" test "$(ini_get "$folder/Vantel.ini" Common RunCount)" = 1
  START_LIMIT=15 start "$folder" /ShowDeskTop
  expect "$prefix: a desktop start still runs beside it" test $? -eq 0
  expect "$prefix: the first launcher keeps running" kill -0 "$runner"
}
folder=$(fresh_folder)
if [ "$platform" = windows ]; then
  start "$folder" /autorun &
  runner=$!
  wait_for_windows
  second_start
  closed=1
  for _ in $(seq 60); do
    sleep 0.25
    if "$WINE_LOADER" "$top/build/windows/tests/close_window.exe" XqVantel; then closed=0; break; fi
  done
  wait "$runner"
  code=$?
  expect "$prefix: normal start has its window to close" test "$closed" -eq 0
else
  (cd "$folder" && exec "./$name" /autorun) &
  runner=$!
  wait_for_windows
  second_start
  alive=0; kill -0 "$runner" 2>/dev/null && alive=1
  kill_own -TERM "$runner"
  wait "$runner"
  code=$?
  expect "$prefix: normal start keeps running until asked to end" test "$alive" -eq 1
fi
expect "$prefix: normal start ends with 0 when asked to end" test "$code" -eq 0
expect "$prefix: normal start is counted" test "$(ini_get "$folder/Vantel.ini" Common RunCount)" = 1

if [ "$platform" = linux ]; then
  folder=$(fresh_folder)
  (unset DISPLAY WAYLAND_DISPLAY; start "$folder" /uninstallsucc)
  expect "$prefix: report start without a display exits 0" test $? -eq 0

  # GTK, cairo and WebKit are in the screen module, which only a run that
  # shows windows loads.
  no_toolkit_needed() { ! readelf -d "$program_file" | grep -E 'NEEDED.*lib(gtk|gdk|cairo|webkit|javascriptcore)'; }
  expect "$prefix: the program itself needs no GTK, cairo or WebKit library" no_toolkit_needed
  folder=$(fresh_folder)
  rm "$folder/xqvantel-screen.so"
  start "$folder" /setupsucc > /dev/null 2>&1
  expect "$prefix: a report start without the screen module exits 0" test $? -eq 0
  start "$folder" /ShowDeskTop > /dev/null 2>&1
  expect "$prefix: a show-desktop start without the screen module exits 0" test $? -eq 0
  start "$folder" > /dev/null 2> "$work/no-module.err"
  expect "$prefix: a normal start without the screen module ends with 1" test $? -eq 1
  module_named() { grep -q "screen module $folder/xqvantel-screen.so" "$1"; }
  expect "$prefix: ... naming the missing module on standard error" module_named "$work/no-module.err"
  module_logged() { find "$XDG_DATA_HOME" -name launcher.log -exec grep -q "screen module $folder/xqvantel-screen.so" {} + ; }
  expect "$prefix: ... and in its log" module_logged
fi
