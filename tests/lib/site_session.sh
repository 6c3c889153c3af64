# A launcher run against a test site of tests/e2e on 127.0.0.1:18080 (where
# a plain build points), as the window checks drive it. Needs checks.sh,
# wait.sh, program.sh (use_program done), screen.sh, and $work.
#
#   serve_site SCRIPT [ARGS...]   the site tests/e2e/SCRIPT, logging requests
#                            to $work/site.log; fails when it does not answer
#   start_site [--delay S]   serve_site other_site.py, the plain game site
#   stop_site
#   launch FOLDER ARGS...    the program started there in the background
#   quit_launcher
#   launcher_windows         visible windows named Tarvolen: "ID X Y" a line
#   wait_for_log TEXT [S]    until the site has seen a request with the text
#   answer_dialog KEY        answers the "提示" box with the key; fails when
#                            no box came or it stayed
#   focus_window ID          activates the window and waits until it has the
#                            keyboard's focus
#   use_recorder_browser     a default browser for http that appends each
#                            address it gets to $work/opened.txt

site=
launcher=

serve_site() {
  local script=$1
  shift
  python3 "$top/tests/e2e/$script" 18080 "$work/site.log" "$@" &
  site=$!
  wait_until 10 curl -s -o /dev/null -m 1 "http://127.0.0.1:18080/ping"
}

start_site() {
  serve_site other_site.py "$@"
}

stop_site() {
  kill_own "$site" 2>/dev/null
  wait "$site" 2>/dev/null
  site=
}

launch() {
  local folder=$1
  shift
  if [ "$platform" = windows ]; then
    (cd "$folder" && exec "$WINE_LOADER" "./$name" "$@") &
  else
    (cd "$folder" && exec "./$name" "$@") &
  fi
  launcher=$!
}

quit_launcher() {
  kill_own "$launcher" 2>/dev/null
  wait "$launcher" 2>/dev/null
  launcher=
}

launcher_windows() {
  local id
  for id in $(xdotool search --onlyvisible --name '^Tarvolen$' 2>/dev/null); do
    echo "$id $(window_origin "$id")"
  done
}

wait_for_log() {
  wait_until "${2:-20}" grep -q -- "$1" "$work/site.log" 2>/dev/null
}

answer_dialog() {
  local dialog
  dialog=$(wait_visible '提示' 15) || return 1
  xdotool windowactivate --sync "$dialog" 2>/dev/null
  sleep 0.2
  xdotool key "$1"
  for _ in $(seq 30); do
    xdotool search --onlyvisible --name '^提示$' >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# ask_to_close WINDOW: alt+F4 to the window, and again while no question has
# come up (a key sent while the focus is still on its way is lost on a
# loaded machine).
ask_to_close() {
  local try
  for try in 1 2 3; do
    focus_window "$1"
    xdotool key alt+F4
    wait_visible '提示' 5 > /dev/null && return 0
  done
  return 1
}

focus_window() {
  xdotool windowactivate --sync "$1" 2>/dev/null
  focused_on() { test "$(xdotool getwindowfocus 2>/dev/null)" = "$1"; }
  wait_until 5 focused_on "$1"
}

use_recorder_browser() {
  local recorder=$work/recorder
  printf '#!/bin/sh\necho "$1" >> "%s/opened.txt"\n' "$work" > "$recorder"
  chmod +x "$recorder"
  # Registered in this run's own XDG folders (the user's settings come first).
  mkdir -p "$XDG_DATA_HOME/applications" "$work/xdg-config"
  printf '[Desktop Entry]\nType=Application\nName=Recorder\nExec=%s %%u\nMimeType=x-scheme-handler/http;\n' \
    "$recorder" > "$XDG_DATA_HOME/applications/recorder.desktop"
  printf '[Default Applications]\nx-scheme-handler/http=recorder.desktop\n' > "$work/xdg-config/mimeapps.list"
  export XDG_CONFIG_HOME=$work/xdg-config
}
