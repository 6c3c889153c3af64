#!/usr/bin/env bash
# The download service of both platforms against one devsite: each case runs
# with build/linux/xqfetch and with build/windows/xqfetch.exe under Wine, and
# both must print the expected events, leave the same files and send the
# same requests. The two HTTP clients must also split addresses alike.
set -uo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
. "$top/tests/lib/checks.sh"
. "$top/tests/lib/wine_env.sh"
. "$top/tests/lib/devsite.sh"

work=$(mktemp -d /tmp/tarvolen-download-XXXXXX)
trap 'stop_devsite; rm -rf "$work"' EXIT
wine_prefix "$work/prefix"

# The site: files, misbehaving routes and the request log.
mkdir -p "$work/files/Xq/qk/official"
printf 'abc' > "$work/files/three.txt"
printf 'spaced' > "$work/files/a b.txt"
printf '[version]\r\ncurrentversion=3.0.0.1\r\n' > "$work/files/Xq/qk/official/app.ini"
head -c 30000 /dev/urandom > "$work/files/big.bin"
cat > "$work/routes.txt" <<'ROUTES'
/missing status=404 body=gone
/error status=500 body=broken
/nolength length=none body=hello
/short length=100 body=tenbytes!!
/long length=4 body=0123456789
/empty body=
/echo body=ok
/redirect status=302 location=/three.txt
/moved status=301 location=/echo
/other status=303 location=/echo
/keep status=307 location=/three.txt
/permanent status=308 location=/three.txt
/slow size=3000000 slow=20
/ body=root
/never raw= hold=600000
/drip-head raw=HTTP/1.1%20200%20OK%0D%0A again=X-Drip:%201%0D%0A drip=20
/continue-flood raw= again=HTTP/1.1%20100%20Continue%0D%0A%0D%0A slow=5
/short-hold raw=HTTP/1.1%20200%20OK%0D%0AContent-Length:%205000%0D%0A%0D%0A0123456789 hold=600000
/self status=302 location=/self
/NUL body=device
/lengths raw=HTTP/1.1%20200%20OK%0D%0AContent-Length:%2010%0D%0AContent-Length:%205000%0D%0A%0D%0A size=5000
/length-list raw=HTTP/1.1%20200%20OK%0D%0AContent-Length:%2010,%205000%0D%0A%0D%0A size=5000
/same-lengths raw=HTTP/1.1%20200%20OK%0D%0AContent-Length:%203%0D%0AContent-Length:%203%0D%0A%0D%0Aabc
/fragment raw=HTTP/1.1%20200%20OK%0D%0AContent-Length:%202%0D%0A%0D%0Aok
/fast size=50000000
/dir/com1.txt body=device
ROUTES
start_devsite "$work" --files "$work/files" --routes "$work/routes.txt" --log "$work/requests.jsonl"
port=$DEVSITE_PORT
site=$DEVSITE_URL
touch "$work/requests.jsonl"

# run PLATFORM CASE ARGS...: one xqfetch run with its own output folder
# ($work/PLATFORM/CASE). In ARGS, @DEST@ stands for that folder. Leaves
# the normalised output (exit code last), the files and the requests. A run
# is ended after $limit seconds.
limit=60
run() {
  local platform=$1 name=$2
  shift 2
  local dest=$work/$platform/$name
  mkdir -p "$dest/out"
  local native=$dest/out
  [ "$platform" = windows ] && native=$(wine_path "$dest/out")
  local args=() arg
  for arg in "$@"; do args+=("${arg//@DEST@/$native}"); done
  local before
  before=$(wc -l < "$work/requests.jsonl")
  if [ "$platform" = windows ]; then
    (cd "$dest" && timeout "$limit" "$WINE_LOADER" "$top/build/windows/xqfetch.exe" "${args[@]}") \
      > "$dest/raw" 2> "$dest/err"
  else
    (cd "$dest" && timeout "$limit" "$top/build/linux/xqfetch" "${args[@]}") > "$dest/raw" 2> "$dest/err"
  fi
  echo "exit $?" >> "$dest/raw"
  # Paths as DEST/name with forward slashes, GUIDs as GUID.
  tr -d '\r' < "$dest/raw" |
    DEST_PATH=$native awk '{ p = ENVIRON["DEST_PATH"]; while ((i = index($0, p)) > 0) $0 = substr($0, 1, i - 1) "DEST" substr($0, i + length(p)); print }' |
    sed -E 's#\\#/#g; s/[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}/GUID/g' > "$dest/output"
  (cd "$dest/out" && find . -type f | sort | while read -r f; do
    printf '%s %s\n' "$(sha256sum < "$f" | cut -c1-16)" "$f"
  done | sed -E 's/[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}/GUID/g') > "$dest/files"
  tail -n +"$((before + 1))" "$work/requests.jsonl" > "$dest/requests"
}

# check CASE EXPECTED-OUTPUT ARGS...: runs the case on both platforms and
# checks each against the expected output, and the two against each other.
check() {
  local name=$1 expected=$2
  shift 2
  printf '%s\n' "$expected" > "$work/expected.$name"
  local platform
  for platform in linux windows; do
    run "$platform" "$name" "$@"
    if diff -u "$work/expected.$name" "$work/$platform/$name/output" > "$work/diff"; then
      pass "download $platform: $name"
    else
      cat "$work/diff" "$work/$platform/$name/err"
      fail "download $platform: $name" "output differs from the expected events"
    fi
  done
  local l=$work/linux/$name w=$work/windows/$name
  if diff -u "$l/files" "$w/files" && diff -u "$l/requests" "$w/requests"; then
    pass "download agreement: $name: same files and requests"
  else
    fail "download agreement: $name" "Linux and Windows differ"
  fi
}

sum() { sha256sum < "$1" | cut -c1-16; }

check three "started
progress 100
finished 0 DEST/three.txt
exit 0" "$site/three.txt" @DEST@/three.txt
expect "download: three bytes stored" test "$(cat "$work/windows/three/out/three.txt")" = abc

check missing "started
finished -4 DEST/missing
exit 1" "$site/missing" @DEST@/missing
expect "download: missing file leaves no file" test ! -e "$work/linux/missing/out/missing"

check no-length "started
finished -4 DEST/f
exit 1" "$site/nolength" @DEST@/f

check server-error "started
finished -4 DEST/f
exit 1" "$site/error" @DEST@/f

check cut-short "started
progress 10
finished -6 DEST/f
exit 1" "$site/short" @DEST@/f
expect "download: a cut body leaves no file" test ! -e "$work/windows/cut-short/out/f"

check cut-short-kept "started
progress 10
finished -6 DEST/f
exit 1" --keep-on-failure "$site/short" @DEST@/f
expect "download: a kept cut body holds what came" test "$(cat "$work/linux/cut-short-kept/out/f")" = 'tenbytes!!'

check longer-than-announced "started
progress 100
finished 0 DEST/f
exit 0" "$site/long" @DEST@/f
expect "download: a longer body is cut at its length" test "$(cat "$work/windows/longer-than-announced/out/f")" = 0123

# Length headers that disagree make an answer without a usable length.
check differing-lengths "started
finished -4 DEST/f
exit 1" "$site/lengths" @DEST@/f
check differing-lengths-in-a-list "started
finished -4 DEST/f
exit 1" "$site/length-list" @DEST@/f
check same-length-twice "started
progress 100
finished 0 DEST/f
exit 0" "$site/same-lengths" @DEST@/f

# The fragment stays with the client: the raw route sees the request line
# exactly as sent and answers only "/fragment".
check fragment-not-sent "started
progress 100
finished 0 DEST/f
exit 0" "$site/fragment#part" @DEST@/f

check empty "started
finished 0 DEST/f
exit 0" "$site/empty" @DEST@/f

check big "started
progress 34
progress 68
progress 100
finished 0 DEST/big.bin
exit 0" "$site/big.bin" @DEST@/big.bin
expect "download: big file intact" test "$(sum "$work/windows/big/out/big.bin")" = "$(sum "$work/files/big.bin")"

check status-only "started
finished 0
exit 0" "$site/echo"

check post "started
finished 0
exit 0" --post 'a=1&b=2' "$site/echo?x=y"
expect "download: post sends the form header" grep -q '"Content-Type":"application/x-www-form-urlencoded; charset=UTF-8;"' "$work/linux/post/requests"

check redirect "started
progress 100
finished 0 DEST/f
exit 0" "$site/redirect" @DEST@/f

check post-moved "started
progress 100
finished 0 DEST/f
exit 0" --post 'a=1' "$site/moved" @DEST@/f

check post-see-other "started
progress 100
finished 0 DEST/f
exit 0" --post 'a=1' "$site/other" @DEST@/f

check temporary-redirect "started
progress 100
finished 0 DEST/f
exit 0" "$site/keep" @DEST@/f

check permanent-redirect-not-followed "started
finished 0 DEST/f
exit 0" "$site/permanent" @DEST@/f

check https-as-plain-http "started
progress 100
finished 0 DEST/f
exit 0" "https://127.0.0.1:$port/three.txt" @DEST@/f

check space-in-path "started
progress 100
finished 0 DEST/f
exit 0" "$site/a b.txt?q=1 2" @DEST@/f
expect "download: a space goes as %20" grep -q '"path":"/a%20b.txt?q=1%202"' "$work/linux/space-in-path/requests"

check dot-segments "started
progress 100
finished 0 DEST/f
exit 0" "$site/x/../three.txt#part" @DEST@/f

check name-from-url "started
progress 100
finished 0 DEST/app.ini
exit 0" --name-from-url "$site/Xq/qk/official/app.ini" @DEST@

check unique-name "started
progress 100
finished 0 DEST/GUID_three.txt
exit 0" --unique-name "$site/three.txt" @DEST@

check name-with-query "started
finished -5 DEST
exit 1" --name-from-url "$site/three.txt?v=1" @DEST@

check name-leaving-folder "started
finished -5 DEST
exit 1" --name-from-url "$site/dir/.." @DEST@

# A Windows device name is no file name, on either platform.
check device-name "started
finished -5 DEST
exit 1" --name-from-url "$site/NUL" @DEST@
check device-name-with-extension "started
finished -5 DEST
exit 1" --name-from-url "$site/dir/com1.txt" @DEST@

check missing-folder "started
finished -5 DEST/no/such/f
exit 1" "$site/three.txt" @DEST@/no/such/f

check unreachable "started
finished -3 DEST/f
exit 1" "http://127.0.0.1:1/three.txt" @DEST@/f

check not-an-address "started
finished -2 DEST/f
exit 1" "not an address" @DEST@/f

check path-too-long "started
finished -2 DEST/f
exit 1" "$site/$(printf 'p%.0s' $(seq 1100))" @DEST@/f

check retries "started
finished -4 DEST/f
exit 1" --retry 2 "$site/missing" @DEST@/f
expect "download: two retries ask three times" test "$(wc -l < "$work/windows/retries/requests")" -eq 3

# Servers that never finish their answer: every attempt ends, with the idle
# limit at 2 seconds, well before the 20 seconds after which a run counts as
# hung. A head that never completes fails the sending; a body that stops
# fails the reading (how much of it came first depends on the client).
limit=20
check never-answers "started
finished -3 DEST/f
exit 1" --idle-limit 2 "$site/never" @DEST@/f
check drips-its-head "started
finished -3 DEST/f
exit 1" --idle-limit 2 "$site/drip-head" @DEST@/f
check floods-continue "started
finished -3 DEST/f
exit 1" --idle-limit 2 "$site/continue-flood" @DEST@/f
for platform in linux windows; do
  run "$platform" holds-after-short-body --idle-limit 2 "$site/short-hold" @DEST@/f
  if tail -n 2 "$work/$platform/holds-after-short-body/output" | tr '\n' ' ' |
     grep -qx 'finished -6 DEST/f exit 1 ' && [ ! -e "$work/$platform/holds-after-short-body/out/f" ]; then
    pass "download $platform: a server that holds after a short body"
  else
    cat "$work/$platform/holds-after-short-body/output"
    fail "download $platform: a server that holds after a short body" "no -6, or a file left"
  fi
done
# Redirects are bounded by number: the first request and 30 redirects.
# The idle limit leaves a slow machine time for all 31: with 2 s, WinINet
# under Wine on two loaded cores gave up after 5.
check redirects-to-itself "started
finished -3 DEST/f
exit 1" --idle-limit 20 "$site/self" @DEST@/f
expect "download: a self-redirect is asked 31 times" test "$(wc -l < "$work/windows/redirects-to-itself/requests")" -eq 31
limit=60

# A stop in mid-transfer: no finished event, the partial file deleted.
for platform in linux windows; do
  run "$platform" stop --stop-after 2 "$site/slow" @DEST@/slow.bin
  out=$work/$platform/stop/output
  if [ "$(head -n1 "$out")" = started ] && ! grep -q '^finished' "$out" &&
     [ "$(tail -n1 "$out")" = "exit 1" ] && [ ! -e "$work/$platform/stop/out/slow.bin" ]; then
    pass "download $platform: stop in mid-transfer"
  else
    cat "$out"
    fail "download $platform: stop in mid-transfer" "finished event or file left"
  fi
done

# The same in a long body that comes fast: closing the unfinished request
# takes long under Wine, so the file must be gone before it is closed.
for platform in linux windows; do
  run "$platform" stop-fast --stop-after 200 "$site/fast" @DEST@/fast.bin
  if ! grep -q '^finished' "$work/$platform/stop-fast/output" &&
     [ ! -e "$work/$platform/stop-fast/out/fast.bin" ]; then
    pass "download $platform: stop in a long, fast body"
  else
    ls -l "$work/$platform/stop-fast/out"
    fail "download $platform: stop in a long, fast body" "finished event or file left"
  fi
done

# The address split of both HTTP clients.
cp "$top/tests/integration/url_split_cases.txt" "$work/urls.txt"
"$top/build/linux-test/tests/url_split_probe" "$work/urls.txt" > "$work/split.linux"
"$WINE_LOADER" "$top/build/windows/tests/url_split_probe.exe" "$(wine_path "$work/urls.txt")" |
  tr -d '\r' > "$work/split.windows"
n=0
while IFS= read -r url; do
  n=$((n + 1))
  l=$(sed -n "${n}p" "$work/split.linux")
  w=$(sed -n "${n}p" "$work/split.windows")
  if [ -n "$l" ] && [ "$l" = "$w" ]; then
    pass "address split agreement: $url"
  else
    fail "address split agreement: $url" "linux '$l', windows '$w'"
  fi
done < "$work/urls.txt"
