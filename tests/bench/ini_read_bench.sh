#!/usr/bin/env bash
# Times one read and one write of a key at the end of large settings files
# through the Linux store: elapsed seconds and peak memory of each run.
# Usage: tests/bench/ini_read_bench.sh [BUILD_DIR]   (default build/bench-ini, Release)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build/bench-ini}
if [ ! -x "$build/tests/ini_read" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" -j 4 --target ini_read >/dev/null
fi
work=$(mktemp -d /tmp/tarvolen-ini-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT

# SIZE_MIB KIND: many short keys ("blank": empty lines), then the section
# read at the end. "legacy" puts one code page 936 value in front, so the
# file is not UTF-8.
make_file() {
  local file=$work/$2-$1.ini
  {
    [ "$2" = legacy ] && printf '[Head]\r\nName=\xD6\xD0\xCE\xC4\r\n'
    printf '[Filler]\r\n'
    if [ "$2" = blank ]; then
      yes '' | head -c $(($1 * 1024 * 1024))
    else
      yes 'SomeKey=some value of a line' | head -c $(($1 * 1024 * 1024))
    fi
    printf '\r\n[Common]\r\nRunCount=41\r\n'
  } > "$file"
  echo "$file"
}

run() {
  local label=$1
  shift
  /usr/bin/time -f "$label: %e s, %M KiB peak" "$build/tests/ini_read" "$@" > "$work/out" 2> "$work/time" || true
  tail -n1 "$work/time"
  head -c 200 "$work/out" | tr '\n' ' '
  echo
}

for size in 15 50; do
  for kind in utf8 legacy blank; do
    file=$(make_file "$size" "$kind")
    run "$kind $size MiB read" "$file" Common RunCount
    run "$kind $size MiB read and write" "$file" Common RunCount 42
  done
done
