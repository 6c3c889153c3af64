# kill_own [-SIGNAL] PID...: signals each PID that is still a process of this
# script (its child, or an orphan it left behind). The checks run side by side
# and the machine's process numbers wrap, so the number of a process that has
# ended may already belong to another check's display or program.
# Answers 0 when every PID was signalled.
kill_own() {
  local signal=-TERM pid parent all=0
  case ${1:-} in -*) signal=$1; shift ;; esac
  for pid in "$@"; do
    [ -n "$pid" ] || { all=1; continue; }
    parent=$(ps -o ppid= -p "$pid" 2>/dev/null | tr -d ' ')
    case $parent in
      "$$" | "$BASHPID" | 1) kill "$signal" "$pid" 2>/dev/null || all=1 ;;
      *) all=1 ;;
    esac
  done
  return "$all"
}
