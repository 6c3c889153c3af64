#!/usr/bin/env bash
# The WebBrowser control in the launcher's container, under Wine against the
# devsite: every case of the Windows test program counted on its own, the
# program given the site's address and its request log, so that it can tell
# which navigations reached the server.
set -uo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
. "$top/tests/lib/checks.sh"
. "$top/tests/lib/xvfb.sh"
. "$top/tests/lib/wine_env.sh"
. "$top/tests/lib/devsite.sh"

prefix="windows browser"
program=$top/build/windows/tarvolen_web_browser_tests.exe
work=$(mktemp -d /tmp/tarvolen-browser-XXXXXX)
# The display first: it sets an exit trap of its own, which ours replaces.
start_xvfb
cleanup() {
  stop_devsite
  wineserver_wait
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

if [ ! -f "$program" ]; then
  fail "$prefix: test program built" "$program is missing"
  exit 0
fi
wine_prefix "$work/prefix"
start_devsite "$work" --log "$work/site.log"
if [ -z "${DEVSITE_PORT:-}" ]; then
  fail "$prefix: devsite started" "$(cat "$work/devsite.err")"
  exit 0
fi

output=$top/build/windows/tarvolen_web_browser_tests-output.txt
timeout 120 "$WINE_LOADER" "$program" --site="$DEVSITE_URL" --log="$(wine_path "$work/site.log")" |
  tr -d '\r' > "$output"
code=${PIPESTATUS[0]}
cp "$work/site.log" "$top/build/windows/tarvolen_web_browser_tests-site.log" 2>/dev/null
sed -nE 's/^\[       OK \] ([^ ]+) \([0-9]+ ms\)$/PASS '"$prefix"': \1/p; s/^\[  FAILED  \] ([^ ]+) \([0-9]+ ms\)$/FAIL '"$prefix"': \1/p' \
  "$output" >> "$TARVOLEN_RESULTS"
grep -E '^\[  (PASSED|FAILED)  \]' "$output" || true
expect "$prefix: the test program ran to its end" test "$code" -eq 0
expect "$prefix: every case ran against the site" bash -c "! grep -q '^\[  SKIPPED \]' '$output'"
