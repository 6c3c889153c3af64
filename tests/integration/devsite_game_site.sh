#!/usr/bin/env bash
# The devsite's game site: the pages carry the navigations of the contract,
# the download server serves what the test gives it, the statistics
# endpoint answers with a length and is recorded.
set -uo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
. "$top/tests/lib/checks.sh"

work=$(mktemp -d /tmp/tarvolen-site-XXXXXX)
printf '[version]\r\ncurrentversion=3.0.0.1\r\n' > "$work/app.ini"
"$top/build/linux/devsite" --port 0 --log "$work/log" --version-file "$work/app.ini" \
  --package "$work/package.exe" > "$work/port" 2>&1 &
site=$!
trap 'kill_own $site 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.05; done
base="http://127.0.0.1:$(head -n1 "$work/port")"
get() { curl -s "$base$1"; }

expect "devsite: the login page enters the game with the markers" \
  grep -q 'action="/controller/enter.php".*name="wd_entergame" value="1".*name="wd_server".*name="wd_username"' \
  <<< "$(get '/controller/client.php?game_id=313&tpl_type=game&refer=r1' | tr -d '\n')"
expect "devsite: the game page changes its title and offers the way back" \
  grep -q 'wd_returnlogin=1.*document.title' \
  <<< "$(get '/controller/enter.php?wd_entergame=1&wd_server=12&wd_username=demo' | tr -d '\n')"
expect "devsite: the payment page shows server and player" \
  grep -q 'Server 12, player demo' <<< "$(get '/select.php?gamename=qk&gameserver=12&username=demo')"
links=0
for page in /getcard_313.html /service.html /list-3268-1.html /; do
  [ "$(curl -s -o /dev/null -w '%{http_code}' "$base$page")" = 200 ] && links=$((links + 1))
done
expect "devsite: the four link pages answer" test "$links" -eq 4
expect "devsite: the version file is the test's" \
  grep -q 'currentversion=3.0.0.1' <<< "$(get /Xq/qk/official/app.ini)"
expect "devsite: a package not given yet is missing" \
  test "$(curl -s -o /dev/null -w '%{http_code}' "$base/Xq/qk/official/Xqqk.exe")" = 404
printf 'PKG' > "$work/package.exe"
expect "devsite: a package given while it runs is served" test "$(get /Xq/qk/official/Xqqk.exe)" = PKG
headers=$(curl -s -D - -o /dev/null "$base/controller/istat.controller.php?item=x&ext_1=2")
expect "devsite: the statistics endpoint answers 200 with a length" \
  grep -qi '^content-length: 2' <<< "$headers"
expect "devsite: the statistics request is recorded with its query" \
  grep -q '"path":"/controller/istat.controller.php?item=x&ext_1=2"' "$work/log"
