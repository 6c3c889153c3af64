#!/usr/bin/env bash
# The install and uninstall reports of both programs as the statistics
# server sees them: each program copied alone into an empty folder, the
# devsite on 127.0.0.1:18080 (the statistics host of a plain build).
#
#   report_checks.sh linux|windows
set -uo pipefail
. "$(dirname "$0")/../lib/check_script.sh"

platform=$1
prefix="$platform reports"
begin_checks "reports-$platform"
start_xvfb

use_program "$platform"

log=$work/devsite.log
"$top/build/linux/devsite" --port 18080 --log "$log" > "$work/devsite.out" 2>&1 &
helpers+=($!)
for _ in $(seq 100); do
  curl -s -o /dev/null "http://127.0.0.1:18080/" && break
  sleep 0.05
done
if ! curl -s -o /dev/null "http://127.0.0.1:18080/"; then
  fail "$prefix: devsite listens on 127.0.0.1:18080" "$(cat "$work/devsite.out")"
  exit 0
fi

# report_queries: the queries of the statistics requests logged so far.
report_queries() {
  grep -o '"path":"/controller/istat\.controller\.php?[^"]*"' "$log" 2>/dev/null |
    sed 's/^"path":"\/controller\/istat\.controller\.php?//; s/"$//'
}

# run_report FOLDER SWITCH: one report run; prints its query (empty when the
# server saw no request or more than one).
run_report() {
  : > "$log"
  start "$1" "$2" > /dev/null 2>&1
  echo "exit=$?" > "$work/last-exit"
  local queries
  queries=$(report_queries)
  [ "$(printf '%s\n' "$queries" | grep -c .)" -eq 1 ] && printf '%s' "$queries"
}

today=$(date +%Y%m%d)

folder=$(fresh_folder)
printf '[Common]\r\nRefer=chan7\r\nUID=u42\r\n' > "$folder/Vantel.ini"
query=$(run_report "$folder" /setupsucc)
expect "$prefix: install report run exits 0" grep -q '^exit=0$' "$work/last-exit"
guid=$(ini_get "$folder/Vantel.ini" Install GUID)
expect "$prefix: the installation GUID is stored as 32 upper-case hex digits" \
  grep -Eq '^[0-9A-F]{32}$' <<< "$guid"
expect "$prefix: install report is template A filled from the settings and the record" \
  grep -Eq "^item=0926rhf8t2&platform=Pelmor&game_id=313&ext_1=2&ext_2=chan7&ext_3=u42&ext_4=$guid&ext_5=[0-9a-f]{32}&ext_6=2&browser_type=3000\$" <<< "$query"
uid=$(sed -E 's/.*&ext_5=([0-9a-f]{32}).*/\1/' <<< "$query")

query=$(run_report "$folder" /setupsucc)
expect "$prefix: a second run sends the same GUID and machine identifier" \
  grep -q "&ext_4=$guid&ext_5=$uid&" <<< "$query"
expect "$prefix: the GUID is written once" test "$(ini_get "$folder/Vantel.ini" Install GUID)" = "$guid"

# Set by an installer: the key goes into the one [Install] section.
sed -i 's/^\[Install\]\r$/[Install]\r\nInstallType=1\r/' "$folder/Vantel.ini"
query=$(run_report "$folder" /setupsucc)
expect "$prefix: InstallType 1 makes the install report ext_1=3" grep -q '&ext_1=3&' <<< "$query"

folder=$(fresh_folder)
query=$(run_report "$folder" /uninstallsucc)
expect "$prefix: uninstall report run exits 0" grep -q '^exit=0$' "$work/last-exit"
expect "$prefix: uninstall on the day of installation is position 1 with that date" \
  grep -Eq "&ext_1=6&.*&browser_type=3000&position=1&ext_7=$today\$" <<< "$query"
printf '[Install]\r\nInstallTime=2015-10-22 14:03:09\r\n' > "$folder/Vantel.ini"
query=$(run_report "$folder" /uninstallsucc)
expect "$prefix: uninstall on a later day is position 2 with the install date" \
  grep -Eq '&position=2&ext_7=20151022$' <<< "$query"

# Café software: a process named exactly QQmenu.exe, and one that is not.
start_named() {
  mkdir -p "$1"
  if [ "$platform" = windows ]; then
    cp "$top/build/windows/tests/idle_wait.exe" "$1/$2"
    (cd "$1" && exec "$WINE_LOADER" "./$2" 60) > /dev/null 2>&1 &
  else
    cp /bin/sleep "$1/$2"
    "$1/$2" 60 > /dev/null 2>&1 &
  fi
  helpers+=($!)
  named=$!
  for _ in $(seq 100); do pgrep -x "$2" > /dev/null && break; sleep 0.1; done
}
folder=$(fresh_folder)
start_named "$work/cafe" QQmenu.exe
query=$(run_report "$folder" /setupsucc)
expect "$prefix: a process named QQmenu.exe makes ext_6=1" grep -q '&ext_6=1&' <<< "$query"
kill_own "$named" 2>/dev/null
start_named "$work/other" qqmenu.exe
query=$(run_report "$folder" /setupsucc)
expect "$prefix: a process named qqmenu.exe leaves ext_6=2" grep -q '&ext_6=2&' <<< "$query"
kill_own "$named" 2>/dev/null

# Linux: answer files planted under their fixed names in a shared temporary
# folder by another user, a link to the player's file and a FIFO. Each run
# ends, and the link's target keeps its content.
if [ "$platform" = linux ]; then
  shared=$work/shared-tmp
  mkdir -p "$shared" && chmod 1777 "$shared"
  printf "the player's file\n" > "$work/victim"
  ln -s "$work/victim" "$shared/InstallStat.tmp"
  mkfifo "$shared/UninstallStat.tmp"
  folder=$(fresh_folder)
  query=$(TMPDIR=$shared run_report "$folder" /setupsucc)
  expect "$prefix: install report run with a planted answer link ends with 0" grep -q '^exit=0$' "$work/last-exit"
  expect "$prefix: the planted link's target is untouched" grep -qx "the player's file" "$work/victim"
  query=$(TMPDIR=$shared run_report "$folder" /uninstallsucc)
  expect "$prefix: uninstall report run with a planted answer FIFO ends with 0" grep -q '^exit=0$' "$work/last-exit"
  expect "$prefix: the planted FIFO stays" test -p "$shared/UninstallStat.tmp"
fi

# A statistics server that misbehaves: every report run still ends, with
# 0. One that redirects to itself is asked 31 times (the first request and
# 30 redirects); one that accepts and never answers is given up after the
# time-out of a stalled exchange (a build with a short one, 3 s; the shipped
# 60 s is the unit tests'), well before the run counts as hung.
restart_devsite() {
  kill_own "${helpers[0]}" 2>/dev/null
  wait "${helpers[0]}" 2>/dev/null
  "$top/build/linux/devsite" --port 18080 --log "$log" --routes "$1" > "$work/devsite.out" 2>&1 &
  helpers[0]=$!
  for _ in $(seq 100); do
    curl -s -o /dev/null "http://127.0.0.1:18080/" && break
    sleep 0.05
  done
}
echo '/controller/istat.controller.php status=302 location=/controller/istat.controller.php' \
  > "$work/loop.routes"
restart_devsite "$work/loop.routes"
folder=$(fresh_folder)
: > "$log"
# 31 requests take a while under Wine on a loaded machine.
START_LIMIT=100 start "$folder" /setupsucc > /dev/null 2>&1
expect "$prefix: install report to a self-redirecting server ends with 0" test $? -eq 0
expect "$prefix: a self-redirecting server is asked 31 times" \
  test "$(grep -c '/controller/istat' "$log")" -eq 31
echo '/controller/istat.controller.php raw= hold=600000' > "$work/silent.routes"
restart_devsite "$work/silent.routes"
quick=$(quick_build "$platform")
expect "$prefix: the short time-out build" test -x "$quick"
shipped_program=$program_file
program_file=$quick
folder=$(fresh_folder)
START_LIMIT=30 start "$folder" /setupsucc > /dev/null 2>&1
expect "$prefix: install report to a server that never answers ends with 0" test $? -eq 0
program_file=$shipped_program

# With no statistics server the run still ends, with 0.
kill_own "${helpers[0]}" 2>/dev/null
wait "${helpers[0]}" 2>/dev/null
folder=$(fresh_folder)
start "$folder" /setupsucc > /dev/null 2>&1
expect "$prefix: install report without a server still ends with 0" test $? -eq 0
