#!/usr/bin/env bash
# The machine identifier and the netbar detection of both builds on this
# machine: machine-info natively and under Wine, with programs running under
# the names of the detection table (a copy of sleep on Linux, a small Windows
# program under Wine).
set -uo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
. "$top/tests/lib/checks.sh"
. "$top/tests/lib/wine_env.sh"

linux_tool=$top/build/linux-test/machine-info
windows_tool=$top/build/windows/machine-info.exe
idle_wait=$top/build/windows/tests/idle_wait.exe

work=$(mktemp -d /tmp/tarvolen-identity-XXXXXX)
started=()
cleanup() {
  for pid in "${started[@]}"; do kill_own "$pid" 2>/dev/null; done
  wait 2>/dev/null
  [ -n "${WINEPREFIX:-}" ] && "$(dirname "$WINE_LOADER")/wineserver" -k 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# field FILE NAME: the value of one "name=value" line.
field() { tr -d '\r' < "$1" | sed -n "s/^$2=//p"; }
is_uid() { [[ $1 =~ ^[0-9a-f]{32}$ ]]; }
md5_of() { printf %s "$1" | md5sum | cut -d' ' -f1; }

# start_linux_named / start_wine_named DIR NAME: a program copied to
# DIR/NAME runs until stop_started; returns once the kernel shows it.
start_linux_named() {
  mkdir -p "$1"
  cp /bin/sleep "$1/$2"
  "$1/$2" 60 > /dev/null 2>&1 &
  started+=($!)
  wait_for_name "$2"
}
start_wine_named() {
  mkdir -p "$1"
  cp "$idle_wait" "$1/$2"
  (cd "$1" && exec "$WINE_LOADER" "./$2" 60) > /dev/null 2>&1 &
  started+=($!)
  wait_for_name "$2"
}
wait_for_name() {
  for _ in $(seq 100); do
    pgrep -x "$1" > /dev/null && return
    sleep 0.1
  done
}
stop_started() {
  for pid in "${started[@]}"; do kill_own "$pid" 2>/dev/null; done
  wait 2>/dev/null
  started=()
}

# until_netbar TOOL... CODE: runs the tool until it reports CODE (a started
# program takes a moment to show), at most about 10 seconds; prints the last.
until_netbar() {
  local code=${*: -1} output
  for _ in $(seq 50); do
    output=$("${@:1:$#-1}" | tr -d '\r' | sed -n 's/^netbarCode=//p')
    [ "$output" = "$code" ] && break
    sleep 0.2
  done
  echo "$output"
}

# identity_checks PLATFORM TOOL...: two runs of machine-info, kept in
# $work/PLATFORM1.txt and 2, and the checks of their identifier and MAC part.
# The addresses of the machine's interfaces other than loopback.
addresses=$(for i in /sys/class/net/*; do
  [ "$(cat "$i/type" 2>/dev/null)" = 772 ] || tr -d ':' < "$i/address" | tr a-f A-F
done 2>/dev/null)
identity_checks() {
  local platform=$1 out=$work/$1
  shift
  "$@" > "${out}1.txt"
  expect "$platform identity: machine-info exits 0" test $? -eq 0
  "$@" > "${out}2.txt"
  local uid text mac
  uid=$(field "${out}1.txt" machineUid)
  text=$(field "${out}1.txt" hardwareText)
  mac=$(field "${out}1.txt" mac)
  expect "$platform identity: the identifier is 32 lower-case hex digits" is_uid "$uid"
  expect "$platform identity: the identifier is the same in a second run" \
    test "$uid" = "$(field "${out}2.txt" machineUid)"
  expect "$platform identity: the identifier is the MD5 of the hardware text" \
    test "$uid" = "$(md5_of "$text")"
  if [ -n "$addresses" ]; then
    expect "$platform identity: the MAC part is one of this machine's interface addresses" \
      grep -qx "${mac:-none}" <<< "$addresses"
  else
    expect "$platform identity: a machine without interfaces has no MAC part" test -z "$mac"
  fi
}

# The Linux build.
identity_checks linux "$linux_tool"
linux_cpu=$(field "$work/linux1.txt" cpu)
# The CPU part is there exactly when this process may use every processor.
if [ "$(nproc)" -eq "$(getconf _NPROCESSORS_ONLN)" ]; then
  expect "linux identity: the CPU part is CPUID leaf 1 in four hex registers" \
    grep -Eq '^[0-9A-F]{8}-[0-9A-F]{8}-[0-9A-F]{8}-[0-9A-F]{8}$' <<< "$linux_cpu"
else
  expect "linux identity: a restricted process has no CPU part" test -z "$linux_cpu"
fi
restricted=$(taskset -c 0 "$linux_tool" 2>/dev/null | tr -d '\r' | grep -c '^cpu=')
if [ "$(getconf _NPROCESSORS_ONLN)" -gt 1 ]; then
  expect "linux identity: held to one processor, machine-info reports no CPU part" \
    test "$restricted" -eq 0
fi

start_linux_named "$work/exact" QQmenu.exe
expect "linux netbar: a process named QQmenu.exe gives code 20" \
  test "$(until_netbar "$linux_tool" 20)" = 20
stop_started
start_linux_named "$work/small" qqmenu.exe
expect "linux netbar: a process named qqmenu.exe gives -1" \
  test "$(field <("$linux_tool") netbarCode)" = -1
stop_started

# The Windows build under Wine, in a prefix of its own.
wine_prefix "$work/prefix"
identity_checks windows "$WINE_LOADER" "$windows_tool"
# Both builds read CPUID on processor 0, so both report the same signature.
expect "windows identity: the CPU part equals the Linux build's" \
  test "$(field "$work/windows1.txt" cpu)" = "$linux_cpu"

start_wine_named "$work/wine-exact" QQmenu.exe
expect "linux netbar: QQmenu.exe run under Wine gives code 20" \
  test "$(until_netbar "$linux_tool" 20)" = 20
expect "windows netbar: QQmenu.exe under Wine gives code 20" \
  test "$(until_netbar "$WINE_LOADER" "$windows_tool" 20)" = 20
stop_started
"$(dirname "$WINE_LOADER")/wineserver" -w 2>/dev/null
start_wine_named "$work/wine-small" qqmenu.exe
expect "windows netbar: qqmenu.exe under Wine gives -1" \
  test "$(field <("$WINE_LOADER" "$windows_tool") netbarCode)" = -1
stop_started

# Café software keys are read where a 32-bit program sees them: a key
# written only to the 32-bit view is found, one only in the 64-bit view is
# not.
"$WINE_LOADER" reg add 'HKLM\SOFTWARE\iCafe8' /f /reg:32 > /dev/null 2>&1
expect "windows netbar: SOFTWARE\\iCafe8 in the 32-bit view only gives code 6" \
  test "$(field <("$WINE_LOADER" "$windows_tool") netbarCode)" = 6
"$WINE_LOADER" reg delete 'HKLM\SOFTWARE\iCafe8' /f /reg:32 > /dev/null 2>&1
"$WINE_LOADER" reg add 'HKLM\SOFTWARE\iCafe8' /f /reg:64 > /dev/null 2>&1
expect "windows netbar: SOFTWARE\\iCafe8 in the 64-bit view only gives -1" \
  test "$(field <("$WINE_LOADER" "$windows_tool") netbarCode)" = -1
"$WINE_LOADER" reg delete 'HKLM\SOFTWARE\iCafe8' /f /reg:64 > /dev/null 2>&1
