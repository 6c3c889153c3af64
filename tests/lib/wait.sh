# Waiting for a condition instead of a fixed time: the checks go on as soon
# as what they wait for has happened, and a slow machine only makes them
# wait longer, up to a generous bound.
#
#   wait_until SECONDS COMMAND...   until the command succeeds (polled every
#                                   0.05 s); fails once SECONDS have passed
#   wait_file FILE [SECONDS]        until the file exists and is not empty
#   wait_settled FILE [SECONDS]     a screenshot to FILE once four in a row,
#                                   0.1 s apart, are the same (the screen has
#                                   stopped changing); FILE is the last one
#                                   taken when it never settles. Only after a
#                                   wait for the change itself has begun.
#   mark_screen                     remembers the screen as it is now
#   wait_screen_change [SECONDS]    until the screen differs from the one
#                                   marked, then until it has settled

wait_until() {
  local deadline=$((SECONDS + $1 + 1)) limit=$1
  shift
  # SECONDS counts whole seconds: the tries bound the wait as well.
  local tries=$((limit * 20))
  while [ "$tries" -gt 0 ] && [ "$SECONDS" -lt "$deadline" ]; do
    "$@" && return 0
    sleep 0.05
    tries=$((tries - 1))
  done
  "$@"
}

wait_file() {
  wait_until "${2:-10}" test -s "$1"
}

wait_settled() {
  local file=$1 seconds=${2:-10} previous same=0
  previous=$(mktemp "${TMPDIR:-/tmp}/tarvolen-settled-XXXXXX.png")
  import -window root "$previous" 2>/dev/null
  settled_once() {
    sleep 0.1
    import -window root "$file" 2>/dev/null
    if [ "$(compare -metric AE "$previous" "$file" null: 2>&1)" = 0 ]; then
      same=$((same + 1))
    else
      same=0
      cp "$file" "$previous"
    fi
    [ "$same" -ge 3 ]
  }
  wait_until "$seconds" settled_once
  local settled=$?
  rm -f "$previous"
  return $settled
}

mark_screen() {
  screen_mark=${TMPDIR:-/tmp}/tarvolen-mark-$$.png
  import -window root "$screen_mark" 2>/dev/null
}

wait_screen_change() {
  local now=${TMPDIR:-/tmp}/tarvolen-now-$$.png
  changed_from_mark() {
    import -window root "$now" 2>/dev/null
    [ "$(compare -metric AE "$screen_mark" "$now" null: 2>&1)" != 0 ]
  }
  wait_until "${1:-10}" changed_from_mark && wait_settled "$now" "${1:-10}"
  local changed=$?
  rm -f "$now" "$screen_mark"
  return $changed
}
