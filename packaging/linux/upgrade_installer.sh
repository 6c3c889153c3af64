#!/bin/sh
# Tarvolen @VERSION@, upgrade for Linux. A self-extracting installer: the
# program and its screen module follow the marker line at the end of this
# script as a gzip compressed tar archive of @PAYLOAD_SIZE@ bytes.
#
#   XqVantelUpgrade.exe [/S] [--target FOLDER]
#
# The launcher downloads it, checks its publisher signature, cuts the
# signature off and starts it with /S; the launcher's path and process id
# come in TARVOLEN_LAUNCHER and TARVOLEN_LAUNCHER_PID. It waits for that
# launcher to end, replaces the program and its module in place when its
# folder can be written, lets the new program report the installation
# (/setupsucc) and
# starts the launcher again. Without /S it says what it does. Exit code 0
# when the program was replaced.
set -u

version=@VERSION@
payload_size=@PAYLOAD_SIZE@
payload_sha256=@PAYLOAD_SHA256@
program=xqvantel
module=xqvantel-screen.so

silent=0
target=
while [ $# -gt 0 ]; do
  case $1 in
    /S) silent=1 ;;
    --target)
      [ $# -ge 2 ] || { echo "usage: $0 [/S] [--target FOLDER]" >&2; exit 2; }
      target=$2
      shift
      ;;
    *) echo "usage: $0 [/S] [--target FOLDER]" >&2; exit 2 ;;
  esac
  shift
done

say() { [ "$silent" -eq 1 ] || echo "$*"; }
complain() { echo "Tarvolen upgrade: $*" >&2; }

launcher_pid=
if [ -z "$target" ]; then
  if [ -z "${TARVOLEN_LAUNCHER:-}" ]; then
    complain "no install to upgrade; start it from the launcher or with --target FOLDER"
    exit 2
  fi
  target=$(dirname "$TARVOLEN_LAUNCHER")
  launcher_pid=${TARVOLEN_LAUNCHER_PID:-}
fi
unset TARVOLEN_LAUNCHER TARVOLEN_LAUNCHER_PID
if [ ! -d "$target" ]; then
  complain "$target is not a folder"
  exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tarvolen-upgrade.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT

# Only the payload's own bytes: anything after them (a signature block that
# was not cut off) is not part of it.
line=$(sed -n '/^__TARVOLEN_PAYLOAD__$/{=;q;}' "$0")
tail -n +"$((line + 1))" "$0" | head -c "$payload_size" > "$work/payload.tar.gz"
if ! echo "$payload_sha256  $work/payload.tar.gz" | sha256sum -c --status 2>/dev/null ||
  ! tar -xzf "$work/payload.tar.gz" -C "$work" "$program" "$module"; then
  complain "the package is damaged"
  exit 1
fi

# The launcher that started this ends by itself right after; its program
# file is replaced only once it has gone (up to 60 seconds).
if [ -n "$launcher_pid" ]; then
  say "Waiting for the launcher to end"
  i=0
  while kill -0 "$launcher_pid" 2>/dev/null && [ "$i" -lt 600 ]; do
    sleep 0.1
    i=$((i + 1))
  done
fi

installed=0
writable() { [ ! -e "$1" ] || [ -w "$1" ]; }
if [ -w "$target" ] && writable "$target/$program" && writable "$target/$module"; then
  # New files renamed over the old ones, the module before the program that
  # loads it: a program that is still running keeps its own copies, and
  # nothing is ever half written.
  next="$target/.$program.new.$$"
  next_module="$target/.$module.new.$$"
  if cp "$work/$program" "$next" && chmod 755 "$next" &&
    cp "$work/$module" "$next_module" && chmod 644 "$next_module" &&
    mv -f "$next_module" "$target/$module" && mv -f "$next" "$target/$program"; then
    installed=1
    say "Tarvolen $version installed in $target"
  else
    rm -f "$next" "$next_module"
    complain "$target/$program could not be replaced"
  fi
else
  complain "$target cannot be written; a system install is upgraded by its package manager"
fi

if [ "$installed" -eq 1 ]; then
  if command -v timeout >/dev/null 2>&1; then
    timeout 60 "$target/$program" /setupsucc >/dev/null 2>&1
  else
    "$target/$program" /setupsucc >/dev/null 2>&1
  fi
fi
# The player started the launcher, not this: bring it back, new or old.
if [ -n "$launcher_pid" ] && [ -x "$target/$program" ]; then
  (cd / && exec setsid "$target/$program" </dev/null >/dev/null 2>&1) &
fi
[ "$installed" -eq 1 ]
exit $?
__TARVOLEN_PAYLOAD__
