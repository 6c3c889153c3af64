# Starts a virtual X display (and, with "openbox", a window manager on it)
# for the checks of this shell; both end when the shell exits (a script that
# sets an exit trap of its own calls stop_xvfb in it). TARVOLEN_XVFB_SCREEN
# sets the screen (default 1920x1080x24).

. "$(dirname "${BASH_SOURCE[0]}")/own_processes.sh"

start_xvfb() {
  local fdfile errfile attempt
  fdfile=$(mktemp)
  errfile=$(mktemp)
  # A server that ends before it names its display (seen once on a machine
  # running several test runs) is started again, and what it said is shown.
  for attempt in 1 2 3; do
    Xvfb -displayfd 3 -screen 0 "${TARVOLEN_XVFB_SCREEN:-1920x1080x24}" -nolisten tcp 3>"$fdfile" >/dev/null 2>"$errfile" &
    TARVOLEN_XVFB_PID=$!
    # Not a job of the script: a cleanup's plain "wait" for its own helpers
    # must not wait for the display, which stop_xvfb ends.
    disown "$TARVOLEN_XVFB_PID"
    # A loaded machine may take seconds to bring the server up; the display
    # counts once it answers a client.
    for _ in $(seq 600); do
      [ -s "$fdfile" ] && break
      kill -0 "$TARVOLEN_XVFB_PID" 2>/dev/null || break
      sleep 0.05
    done
    [ -s "$fdfile" ] && break
    echo "xvfb: no display from the virtual X server (attempt $attempt): $(tail -n3 "$errfile")" >&2
    kill_own "$TARVOLEN_XVFB_PID" 2>/dev/null
  done
  rm -f "$errfile"
  export DISPLAY=":$(head -n1 "$fdfile")"
  rm -f "$fdfile"
  for _ in $(seq 200); do
    timeout 5 xdpyinfo >/dev/null 2>&1 && break
    sleep 0.05
  done
  # A script with an exit trap of its own stops the display there.
  [ -n "$(trap -p EXIT)" ] || trap stop_xvfb EXIT
  if [ "${1:-}" = openbox ]; then
    openbox >/dev/null 2>&1 &
    TARVOLEN_WM_PID=$!
    disown "$TARVOLEN_WM_PID"
    # Ready when the window manager has claimed the screen and told what it
    # supports; a loaded machine may take seconds for it. A query that gets
    # no answer while the window manager starts is asked again (one was seen
    # waiting minutes for its reply).
    for _ in $(seq 600); do
      timeout 2 xprop -root _NET_SUPPORTED 2>/dev/null | grep -q '_NET_SHOWING_DESKTOP' &&
        timeout 2 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
      sleep 0.05
    done
  fi
}

stop_xvfb() {
  [ -n "${TARVOLEN_WM_PID:-}" ] && kill_own "$TARVOLEN_WM_PID" 2>/dev/null
  [ -n "${TARVOLEN_XVFB_PID:-}" ] && kill_own "$TARVOLEN_XVFB_PID" 2>/dev/null
  wait 2>/dev/null || true
}
