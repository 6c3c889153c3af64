# The start every shell check shares: $top, the test libraries, a work
# folder of its own and the cleanup when the script ends. Sourced first:
#
#   . "$(dirname "$0")/../lib/check_script.sh"
#   begin_checks NAME [SHOTS]   $work, a fresh /tmp/tarvolen-NAME-XXXXXX; with
#                               SHOTS, $shots, a fresh build/e2e/SHOTS; the
#                               launcher logs are kept in build/e2e/logs/NAME
#   on_cleanup COMMAND          one more step of the cleanup (a string run
#                               with eval), before the display goes
#
# The cleanup ends the launcher ($launcher), the site ($site) and each
# process in $helpers, runs the steps given, stops the display, keeps the
# launcher logs and removes $work.

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$top/tests/lib/checks.sh"
. "$top/tests/lib/wait.sh"
. "$top/tests/lib/xvfb.sh"
. "$top/tests/lib/wine_env.sh"
. "$top/tests/lib/program.sh"
. "$top/tests/lib/screen.sh"
. "$top/tests/lib/site_session.sh"
. "$top/tests/lib/quick_build.sh"
. "$top/tests/lib/layout.sh"

helpers=()
cleanup_steps=()

begin_checks() {
  check_logs=$1
  work=$(mktemp -d "/tmp/tarvolen-$1-XXXXXX")
  if [ -n "${2:-}" ]; then
    shots=$top/build/e2e/$2
    rm -rf "$shots"
    mkdir -p "$shots"
  fi
  trap end_checks EXIT
}

on_cleanup() {
  cleanup_steps+=("$1")
}

end_checks() {
  local pid step
  [ -n "${launcher:-}" ] && kill_own "$launcher" 2>/dev/null
  [ -n "${site:-}" ] && kill_own "$site" 2>/dev/null
  for pid in "${helpers[@]}"; do kill_own "$pid" 2>/dev/null; done
  for step in "${cleanup_steps[@]}"; do eval "$step"; done
  stop_xvfb
  keep_diagnostic_logs "$work" "$check_logs"
  rm -rf "$work"
}
