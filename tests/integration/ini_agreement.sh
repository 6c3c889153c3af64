#!/usr/bin/env bash
# One table of INI cases through the Linux settings store and through the
# Windows profile functions under Wine: every read and every file written
# must agree.
set -uo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
. "$top/tests/lib/checks.sh"
. "$top/tests/lib/xvfb.sh"
. "$top/tests/lib/wine_env.sh"

work=$(mktemp -d /tmp/tarvolen-ini-XXXXXX)
trap 'stop_xvfb; rm -rf "$work"' EXIT
mkdir -p "$work/linux" "$work/windows"
cp "$top/tests/integration/ini_cases.txt" "$work/cases.txt"
wine_prefix "$work/prefix"

"$top/build/linux-test/tests/ini_probe" "$work/cases.txt" "$work/linux" > "$work/linux.out"
# A Chinese Windows: its system code page is 936.
LC_ALL=zh_CN.UTF-8 "$WINE_LOADER" "$top/build/windows/tests/ini_probe.exe" \
  "$(wine_path "$work/cases.txt")" "$(wine_path "$work/windows")" | tr -d '\r' > "$work/windows.out"

# One check per case of the table.
split_cases() { awk -v out="$2" '/^=== /{n++} {print > (out "." n)}' "$1"; }
split_cases "$work/linux.out" "$work/l"
split_cases "$work/windows.out" "$work/w"
count=$(grep -c '^=== ' "$work/cases.txt")
for n in $(seq "$count"); do
  title=$(head -n1 "$work/l.$n" 2>/dev/null | sed 's/^=== //')
  if [ -s "$work/l.$n" ] && diff -u "$work/w.$n" "$work/l.$n" > "$work/diff.$n"; then
    pass "INI agreement: ${title:-case $n}"
  else
    cat "$work/diff.$n" 2>/dev/null
    fail "INI agreement: ${title:-case $n}" "Linux store and Windows profile functions differ"
  fi
done
