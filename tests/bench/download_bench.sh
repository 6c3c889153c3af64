#!/usr/bin/env bash
# Benchmark, not a test: downloads a 256 MiB body from the devsite on
# loopback with build/linux/xqfetch and with `curl -s -o`, alternately in the
# same run, and prints the median wall time and peak memory of each and
# their ratios (xqfetch / curl). Build first with scripts/build.
#
#   tests/bench/download_bench.sh [ROUNDS]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
rounds=${1:-3}
size=$((256 * 1024 * 1024))

. "$top/tests/lib/devsite.sh"

work=$(mktemp -d /tmp/tarvolen-bench-XXXXXX)
trap 'stop_devsite; rm -rf "$work"' EXIT

echo "/body size=$size" > "$work/routes.txt"
start_devsite "$work" --routes "$work/routes.txt"
url="$DEVSITE_URL/body"

# measure NAME COMMAND...: one timed run; appends "seconds kilobytes".
measure() {
  local name=$1
  shift
  rm -f "$work/out.bin"
  /usr/bin/time -f '%e %M' -o "$work/time" "$@" > /dev/null
  [ "$(stat -c %s "$work/out.bin")" -eq "$size" ] || { echo "$name: wrong size" >&2; exit 1; }
  cat "$work/time" >> "$work/$name"
}

for _ in $(seq "$rounds"); do
  measure xqfetch "$top/build/linux/xqfetch" "$url" "$work/out.bin"
  measure curl curl -s -o "$work/out.bin" "$url"
done

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
for name in xqfetch curl; do
  wall=$(cut -d' ' -f1 "$work/$name" | median)
  peak=$(cut -d' ' -f2 "$work/$name" | median)
  printf '%-8s wall %6.2f s   peak %7d KiB\n' "$name" "$wall" "$peak"
  eval "${name}_wall=$wall ${name}_peak=$peak"
done
awk -v a="$xqfetch_wall" -v b="$curl_wall" -v c="$xqfetch_peak" -v d="$curl_peak" \
  'BEGIN { printf "ratio    wall %.2f   peak memory %.2f   (xqfetch / curl, median of %d)\n", a / b, c / d, '"$rounds"' }'
