#!/usr/bin/env bash
# The program's resources resolved by id on both platforms: the Linux
# embedding and libpng against the Windows module and GDI+ under Wine. Every
# string, menu, bitmap and the decoded skin must agree.
set -uo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
. "$top/tests/lib/checks.sh"
. "$top/tests/lib/xvfb.sh"
. "$top/tests/lib/wine_env.sh"

work=$(mktemp -d /tmp/tarvolen-resources-XXXXXX)
trap 'stop_xvfb; rm -rf "$work"' EXIT
start_xvfb
wine_prefix "$work/prefix"

"$top/build/linux-test/tests/resource_probe" > "$work/linux.out"
"$WINE_LOADER" "$top/build/windows/tests/resource_probe.exe" | tr -d '\r' > "$work/windows.out"

# One check per resource: its line and, for a menu, the lines under it.
split_resources() { awk -v out="$2" '/^[a-z]/{n++} {print > (out "." n)}' "$1"; }
split_resources "$work/linux.out" "$work/l"
split_resources "$work/windows.out" "$work/w"
count=$(grep -c '^[a-z]' "$work/linux.out")
expect "resource agreement: both platforms list the same resources" \
  test "$count" -gt 40 -a "$count" -eq "$(grep -c '^[a-z]' "$work/windows.out")"
for n in $(seq "$count"); do
  title=$(head -n1 "$work/l.$n" | cut -d' ' -f1-3)
  if grep -q missing "$work/l.$n"; then
    fail "resource agreement: $title" "missing on Linux"
  elif diff -u "$work/w.$n" "$work/l.$n" > "$work/diff.$n"; then
    pass "resource agreement: $title"
  else
    cat "$work/diff.$n"
    fail "resource agreement: $title" "Linux and Windows differ"
  fi
done
