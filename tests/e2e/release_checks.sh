#!/usr/bin/env bash
# The release artefacts as a player and the servers meet them: the Windows
# installer and uninstaller run silently under Wine, the Debian package
# (lintian, contents, its program run from a folder the player cannot
# write), and the whole Linux upgrade road against the devsite. The report
# runs reach the devsite on 127.0.0.1:18080, the statistics host of a plain
# build; the port is taken only while this script runs.
#
#   release_checks.sh [windows|debian|upgrade]...   (all three by default)
#
# Programs: TARVOLEN_LINUX_PROGRAM and TARVOLEN_WINDOWS_PROGRAM (default the
# builds of scripts/build), and TARVOLEN_UPGRADE_LAUNCHER, a Linux launcher
# built with the test key of tests/keys as TARVOLEN_PACKAGE_PUBLIC_KEY
# (default build/linux-test/xqvantel, the test build of scripts/test).
set -uo pipefail
. "$(dirname "$0")/../lib/check_script.sh"

parts=("$@")
[ ${#parts[@]} -gt 0 ] || parts=(windows debian upgrade)
linux_program=$(readlink -f "${TARVOLEN_LINUX_PROGRAM:-$top/build/linux/xqvantel}")
windows_program=$(readlink -f "${TARVOLEN_WINDOWS_PROGRAM:-$top/build/windows/XqVantel.exe}")
upgrade_launcher=$(readlink -f "${TARVOLEN_UPGRADE_LAUNCHER:-$top/build/linux-test/xqvantel}")
linux_module=$(dirname "$linux_program")/xqvantel-screen.so
tools=$(dirname "$linux_program")
keys=$top/tests/keys

begin_checks release
chmod 755 "$work"
devsite_pid=
leftovers=()
on_cleanup 'for pid in "${leftovers[@]}"; do kill_own "$pid" 2>/dev/null; done'
on_cleanup '[ -n "$devsite_pid" ] && kill_own "$devsite_pid" 2>/dev/null'
on_cleanup '[ -n "${WINEPREFIX:-}" ] && wineserver_wait'
start_xvfb openbox

log=$work/devsite.log
# serve [DEVSITE-ARGS...]: the devsite on 18080 with a fresh log, once the
# port is free.
serve() {
  if [ -n "$devsite_pid" ]; then
    kill_own "$devsite_pid" 2>/dev/null
    wait "$devsite_pid" 2>/dev/null
    devsite_pid=
  fi
  # Another check may hold the port for a while: wait up to five minutes,
  # and make sure the one answering is this devsite (its log sees the probe).
  for _ in $(seq 600); do
    if ! curl -s -o /dev/null "http://127.0.0.1:18080/"; then
      "$tools/devsite" --port 18080 --log "$log" "$@" > "$work/devsite.out" 2>&1 &
      devsite_pid=$!
      for _ in $(seq 100); do
        kill -0 "$devsite_pid" 2>/dev/null || break
        if curl -s -o /dev/null "http://127.0.0.1:18080/release-probe" &&
          grep -q release-probe "$log" 2>/dev/null; then
          : > "$log"
          return 0
        fi
        sleep 0.05
      done
      kill_own "$devsite_pid" 2>/dev/null
      wait "$devsite_pid" 2>/dev/null
      devsite_pid=
    fi
    sleep 0.5
  done
  return 1
}
# report_queries: the statistics requests the devsite has seen, one a line.
report_queries() {
  grep -o '"path":"/controller/istat\.controller\.php?[^"]*"' "$log" 2>/dev/null |
    sed 's/^"path":"\/controller\/istat\.controller\.php?//; s/"$//'
}
reports_with() { report_queries | grep -c -- "$1"; }
install_report='^item=0926rhf8t2&.*&ext_1=2&'


if ! serve; then
  fail "release: devsite listens on 127.0.0.1:18080" "$(cat "$work/devsite.out")"
  exit 0
fi

# A throwaway code-signing certificate of this run.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Tarvolen Test Publisher" \
  -addext "extendedKeyUsage=codeSigning" -keyout "$work/sign.key" -out "$work/sign.crt" \
  > /dev/null 2>&1
signed_by_test_certificate() {
  osslsigncode verify -CAfile "$work/sign.crt" -in "$1" 2>/dev/null | grep -q '^Succeeded$'
}

package() {
  TARVOLEN_LINUX_PROGRAM=$linux_program TARVOLEN_WINDOWS_PROGRAM=$windows_program \
    TARVOLEN_DIST=$1 "$top/scripts/package" "${@:2}"
}

check_windows() {
  local prefix="release windows"
  package "$work/unsigned" > "$work/unsigned.out" 2>&1
  expect "$prefix: a build without a certificate says it is unsigned" \
    grep -q '^UNSIGNED test build' "$work/unsigned.out"
  unsigned_installer() {
    ! osslsigncode extract-signature -in "$work/unsigned/TarvolenSetup.exe" \
      -out "$work/none.der" > /dev/null 2>&1
  }
  expect "$prefix: ... and its installer carries no signature" unsigned_installer
  package "$work/dist" --cert "$work/sign.crt" --key "$work/sign.key" > "$work/package.out" 2>&1
  local setup=$work/dist/TarvolenSetup.exe
  expect "$prefix: scripts/package signs the installer with the given certificate" \
    signed_by_test_certificate "$setup"

  # A player's Windows of its own: home, prefix, desktop.
  local own_home=$HOME
  export HOME=$work/home
  mkdir -p "$HOME"
  wine_prefix "$work/prefix"
  local user_folder
  user_folder=$WINEPREFIX/drive_c/users/$(id -un)
  local install=$user_folder/AppData/Local/Programs/Tarvolen
  local menu="$user_folder/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tarvolen"
  local desktop
  desktop=$(readlink -f "$user_folder/Desktop")
  local uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvolen'
  local run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
  reg_query() { "$WINE_LOADER" reg query "$@" 2>/dev/null | tr -d '\r' | grep REG_; }

  : > "$log"
  timeout 120 "$WINE_LOADER" "$setup" /S > /dev/null 2>&1
  expect "$prefix: the silent installer exits 0" test $? -eq 0
  wineserver_wait
  expect "$prefix: the launcher is installed in the user's programs folder" test -f "$install/XqVantel.exe"
  # The scripted test build stays out of the package.
  shipped_program_only() {
    test ! -e "$install/XqVantelScripted.exe" &&
      ! strings -el "$install/XqVantel.exe" | grep -qx ScriptedBrowser
  }
  expect "$prefix: the installed launcher is the shipped program, not the scripted test build" \
    shipped_program_only
  both_signed() {
    signed_by_test_certificate "$install/XqVantel.exe" &&
      signed_by_test_certificate "$install/Uninstall.exe"
  }
  expect "$prefix: the installed launcher and uninstaller are signed" both_signed
  expect "$prefix: Start menu entries for the launcher, the desktop toggle and the uninstaller" \
    test -f "$menu/Tarvolen.lnk" -a -f "$menu/Show Desktop.lnk" -a -f "$menu/Uninstall Tarvolen.lnk"
  expect "$prefix: a desktop shortcut" test -f "$desktop/Tarvolen.lnk"
  expect "$prefix: the desktop toggle shortcut starts the launcher with /ShowDeskTop" \
    grep -qa "/.S.h.o.w.D.e.s.k.T.o.p" "$menu/Show Desktop.lnk"
  local entry
  entry=$(reg_query "$uninstall_key")
  entry_complete() {
    grep -q 'DisplayName *REG_SZ *Tarvolen$' <<< "$entry" &&
      grep -Eq 'DisplayVersion *REG_SZ *[0-9]+(\.[0-9]+)*$' <<< "$entry" &&
      grep -q 'Publisher *REG_SZ *Tarvolen$' <<< "$entry" &&
      grep -qi 'DisplayIcon *REG_SZ *C:.*\\Tarvolen\\XqVantel.exe,0$' <<< "$entry" &&
      grep -qi 'UninstallString *REG_SZ *".*\\Uninstall.exe"$' <<< "$entry" &&
      grep -Eq 'EstimatedSize *REG_DWORD *0x[0-9a-f]*[1-9a-f][0-9a-f]*$' <<< "$entry"
  }
  expect "$prefix: the uninstall entry names the program, version, publisher and icon" entry_complete
  expect "$prefix: the installer's run of the launcher sends the install report" \
    test "$(reports_with "$install_report")" -eq 1
  local guid
  guid=$(ini_get "$install/Vantel.ini" Install GUID)
  expect "$prefix: the launcher keeps its settings beside itself" grep -Eq '^[0-9A-F]{32}$' <<< "$guid"

  # Over an install: the player's settings stay.
  sed -i 's/^\[Install\]\r$/[Install]\r\nInstallType=1\r/' "$install/Vantel.ini"
  : > "$log"
  timeout 120 "$WINE_LOADER" "$setup" /S > /dev/null 2>&1
  wineserver_wait
  expect "$prefix: an upgrade over an install keeps the settings file" \
    test "$(ini_get "$install/Vantel.ini" Install GUID)/$(ini_get "$install/Vantel.ini" Install InstallType)" = "$guid/1"
  expect "$prefix: ... and its report comes from the same installation" \
    test "$(reports_with "&ext_1=3&.*&ext_4=$guid&")" -eq 1

  # Over a running launcher, as its upgrade: the installer has it end, goes
  # on only when it has ended, and starts one launcher again afterwards.
  # The launchers of this prefix only (other checks may run theirs).
  launchers() {
    local count=0 pid
    for pid in $(pgrep -f 'XqVantel.exe$'); do
      tr '\0' '\n' < "/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" &&
        count=$((count + 1))
    done
    echo "$count"
  }
  (cd "$install" && exec "$WINE_LOADER" ./XqVantel.exe > /dev/null 2>&1) &
  local launcher=$!
  leftovers+=($launcher)
  wait_until 30 xdotool search --name '^Tarvolen$' > /dev/null
  local before
  touch -d '2000-01-01' "$install/XqVantel.exe"
  before=$(stat -c %Y "$install/XqVantel.exe")
  timeout 120 "$WINE_LOADER" "$setup" /S > /dev/null 2>&1
  local code=$?
  ended() { ! kill -0 "$launcher" 2>/dev/null; }
  expect "$prefix: an install over a running launcher has it end first" ended
  replaced() { test "$code" -eq 0 -a "$(stat -c %Y "$install/XqVantel.exe")" != "$before"; }
  expect "$prefix: ... then installs" replaced
  relaunched() { test "$(launchers)" -ge 1; }
  expect "$prefix: ... and starts the launcher again" wait_until 30 relaunched
  # Once the one started again is up, with its windows.
  wait_until 30 xdotool search --onlyvisible --name '^Tarvolen$' > /dev/null
  expect "$prefix: ... once" test "$(launchers)" -eq 1

  # One installer at a time: a second one beside a running one is refused.
  timeout 120 "$WINE_LOADER" "$setup" > /dev/null 2>&1 &
  local first=$!
  leftovers+=($first)
  wait_until 30 xdotool search --name '^Tarvolen (Setup|安装)' > /dev/null
  timeout 60 "$WINE_LOADER" "$setup" /S > /dev/null 2>&1
  expect "$prefix: a second installer beside a running one is refused" test $? -eq 2
  kill_own "$first" 2>/dev/null
  "$WINE_LOADER" taskkill /F /IM TarvolenSetup.exe > /dev/null 2>&1

  "$WINE_LOADER" reg add "$run_key" /v Tarvolen /d "\"$(wine_path "$install")\\XqVantel.exe\" /autorun" /f > /dev/null 2>&1
  "$WINE_LOADER" reg add "$run_key" /v Other /d other.exe /f > /dev/null 2>&1
  # Uninstalling while the launcher runs (the one started again above): it
  # is ended first; what the launcher made goes, a player's file stays.
  local data=$user_folder/AppData/Roaming/yt_zvqk temp=$user_folder/AppData/Local/Temp
  mkdir -p "$data" "$temp"
  echo "a run" >> "$data/launcher.log"
  echo "earlier run" > "$data/launcher.log.1"
  echo "answer" > "$temp/ActiveStat.tmp"
  echo "mine" > "$temp/mine.tmp"
  expect "$prefix: the uninstall starts with a launcher running" test "$(launchers)" -eq 1
  : > "$log"
  timeout 120 "$WINE_LOADER" "$install/Uninstall.exe" /S > /dev/null 2>&1
  # The uninstaller goes on from a copy of itself: wait for its last step.
  removed() { test -z "$(reg_query "$uninstall_key")"; }
  wait_until 60 removed
  no_launcher() { test "$(launchers)" -eq 0; }
  wait_until 10 no_launcher
  expect "$prefix: the uninstaller ends the running launcher" test "$(launchers)" -eq 0
  "$WINE_LOADER" taskkill /F /IM XqVantel.exe > /dev/null 2>&1
  wineserver_wait
  expect "$prefix: ... removes the launcher's log and data folder" test ! -e "$data"
  leftover_answers() {
    ls "$temp"/{Install,Active,Uninstall,UrlSkip}Stat.tmp 2> /dev/null | grep -q . && return 1
    test -f "$temp/mine.tmp"
  }
  expect "$prefix: ... and its report answers in the temporary folder, not a player's file" \
    leftover_answers
  expect "$prefix: the uninstaller's run of the launcher sends the uninstall report" \
    test "$(reports_with '&ext_1=6&')" -eq 1
  expect "$prefix: the uninstaller removes the install folder" test ! -e "$install"
  expect "$prefix: ... the Start menu folder and the desktop shortcut" \
    test ! -e "$menu" -a ! -e "$desktop/Tarvolen.lnk"
  expect "$prefix: ... its uninstall entry" test -z "$(reg_query "$uninstall_key")"
  local run
  run=$(reg_query "$run_key")
  only_own_value_gone() { ! grep -q Tarvolen <<< "$run" && grep -q Other <<< "$run"; }
  expect "$prefix: ... and the logon start value, leaving the others" only_own_value_gone
  wineserver_wait
  unset WINEPREFIX
  export HOME=$own_home
}

check_debian() {
  local prefix="release debian"
  ls "$work/dist/"tarvolen_*_amd64.deb > /dev/null 2>&1 ||
    package "$work/dist" > "$work/package.out" 2>&1
  local deb
  deb=$(ls "$work/dist/"tarvolen_*_amd64.deb 2>/dev/null | head -n1)
  expect "$prefix: scripts/package makes the Debian package" test -f "$deb"
  [ -f "$deb" ] || return
  lintian --tag-display-limit 0 "$deb" > "$work/lintian.out" 2>&1
  no_lintian_errors() { ! grep '^E: ' "$work/lintian.out"; }
  expect "$prefix: lintian finds no errors" no_lintian_errors
  local root=$work/debroot home=$work/player
  dpkg-deb -x "$deb" "$root"
  local f
  local missing=()
  for f in usr/lib/tarvolen/xqvantel usr/lib/tarvolen/xqvantel-screen.so \
    usr/share/applications/tarvolen.desktop; do
    [ -f "$root/$f" ] || missing+=("$f")
  done
  for f in 16 32 48 64 128 256; do
    [ "$(identify -format '%wx%h' "$root/usr/share/icons/hicolor/${f}x$f/apps/tarvolen.png" 2>/dev/null)" = "${f}x$f" ] ||
      missing+=("icon $f")
  done
  expect "$prefix: it holds the program, its screen module, its .desktop entry and the icon in the hicolor sizes" \
    test -z "${missing[*]}"
  expect "$prefix: the .desktop entry starts the installed program with the icon" \
    grep -qx 'Exec=/usr/lib/tarvolen/xqvantel' "$root/usr/share/applications/tarvolen.desktop"
  expect "$prefix: ... is valid and names the windows' class (StartupWMClass)" \
    bash -c "desktop-file-validate '$root/usr/share/applications/tarvolen.desktop' &&
      grep -qx 'StartupWMClass=[A-Za-z][A-Za-z0-9_.-]*' '$root/usr/share/applications/tarvolen.desktop'"
  local depends
  depends=$(dpkg-deb -f "$deb" Depends)
  expect "$prefix: the dependencies come from the linked libraries" \
    grep -q 'libc6 (>= .*libgtk-3-0 (>= ' <<< "$depends"

  # Unpacked as the system would, read-only for the player, who is not
  # the superuser here (the superuser may write anywhere).
  chmod -R a-w "$root/usr"
  mkdir -p "$home"
  chown nobody "$home"
  : > "$log"
  (cd "$home" && timeout 30 setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" TMPDIR="$home" \
    "$root/usr/lib/tarvolen/xqvantel" /setupsucc > "$work/deb-run.out" 2>&1)
  expect "$prefix: the installed program runs for a player and exits 0" test $? -eq 0
  expect "$prefix: its settings file is in the player's configuration folder" \
    grep -Eq '^[0-9A-F]{32}$' <<< "$(ini_get "$home/config/tarvolen/Vantel.ini" Install GUID)"
  expect "$prefix: ... and nothing beside the program" test ! -e "$root/usr/lib/tarvolen/Vantel.ini"
  report_queries > "$work/deb-reports.txt"
  expect "$prefix: its install report reaches the statistics server" \
    test "$(reports_with "$install_report")" -eq 1
  [ "$(reports_with "$install_report")" -eq 1 ] || { cat "$work/deb-run.out"; cat "$log"; }
  chmod -R u+w "$root"
}

# The Linux upgrade road. launch RUN-FOLDER: launcher N started as a player
# starts it, from its own writable folder, with data of its own.
launch() {
  local folder=$1
  mkdir -p "$folder/install" "$folder/data"
  cp "$upgrade_launcher" "$folder/install/xqvantel"
  cp "$(dirname "$upgrade_launcher")/xqvantel-screen.so" "$folder/install/"
  (cd "$folder" && exec env XDG_DATA_HOME="$folder/data" ASAN_OPTIONS=detect_leaks=0 \
    "$folder/install/xqvantel" > "$folder/launcher.out" 2>&1) &
  launcher_pid=$!
  leftovers+=("$launcher_pid")
}
# confirm_notice: waits for the upgrade notice and presses its OK.
confirm_notice() {
  local window=
  for _ in $(seq 120); do
    window=$(xdotool search --name '升级提醒' 2>/dev/null | head -n1)
    [ -n "$window" ] && break
    sleep 0.5
  done
  [ -n "$window" ] || return 1
  # Pressed until the notice has gone: a key sent before the dialog has the
  # focus is lost.
  for _ in $(seq 20); do
    xdotool windowactivate --sync "$window" key Return > /dev/null 2>&1
    sleep 0.5
    xdotool search --name '升级提醒' 2>/dev/null | grep -qx "$window" || return 0
  done
  return 1
}
login_screen_back() {
  test "$(xdotool search --onlyvisible --name '^Tarvolen$' 2>/dev/null | wc -l)" -ge 2
}
# Every launcher process started from FOLDER ends.
end_launchers() {
  pkill -f "^$1/install/xqvantel" 2>/dev/null
  for _ in $(seq 50); do pgrep -f "^$1/install/xqvantel" > /dev/null || break; sleep 0.1; done
}

check_upgrade() {
  local prefix="release upgrade"
  if [ ! -x "$upgrade_launcher" ]; then
    fail "$prefix: a launcher built with the test key is at $upgrade_launcher"
    return
  fi
  # Version N+1 stands in for a new build: this launcher with a marker at
  # its end, so the replaced program can be told from the old one (an ELF
  # program runs with bytes after its end).
  cp "$linux_program" "$work/next-program"
  printf 'tarvolen-next-build\n' >> "$work/next-program"
  "$top/packaging/linux/make_upgrade_package" "$work/next-program" 3.0.0.1 "$work/next.run" \
    "$linux_module"
  TARVOLEN_TOOLS=$tools "$top/scripts/publish" --version 3.0.0.1 --range 2000-3000 \
    --out "$work/pub" --linux "$work/next.run" --key "$keys/test_package_key.pem" > /dev/null
  local official=$work/pub/linux/Xq/qk/official
  expect "$prefix: scripts/publish writes the version file the update checker reads" \
    test "$(ini_get "$official/app.ini" version currentversion)/$(ini_get "$official/app.ini" version upgraderange)" = "3.0.0.1/2000-3000"

  serve --version-file "$official/app.ini" --package "$official/Xqqk.exe"
  local road=$work/road
  launch "$road"
  expect "$prefix: launcher N shows the upgrade notice for N+1" confirm_notice
  expect "$prefix: the package is downloaded, verified and started with /S, and installs N+1" \
    wait_until 60 cmp -s "$road/install/xqvantel" "$work/next-program"
  expect "$prefix: ... with the screen module of N+1 beside it" \
    cmp -s "$road/install/xqvantel-screen.so" "$linux_module"
  launcher_gone() { ! kill -0 "$launcher_pid" 2>/dev/null; }
  expect "$prefix: launcher N ends" wait_until 30 launcher_gone
  expect "$prefix: the upgrade is recorded as tried" test "$(ini_get \
    "$road/data/yt_zvqk/Upgrade/LastUpgrade.ini" version lastUpgradeVer)" = 3.0.0.1
  install_reported() { test "$(reports_with "$install_report")" -eq 1; }
  expect "$prefix: N+1 reports its installation" wait_until 30 install_reported
  restarted() { pgrep -f "^$road/install/xqvantel" > /dev/null; }
  expect "$prefix: and N+1 is started again for the player" wait_until 30 restarted
  end_launchers "$road"

  # The upgrader on its own: an install the player cannot write stays as it
  # is, and so does any install when the payload is damaged.
  local locked=$work/locked
  mkdir -p "$locked/install" "$locked/home"
  cp "$linux_program" "$locked/install/xqvantel"
  chown nobody "$locked/home"
  (cd "$locked/home" && setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env HOME="$locked/home" TMPDIR="$locked/home" "$work/next.run" /S --target "$locked/install" \
    > /dev/null 2>&1)
  local code=$?
  untouched() { test "$code" -ne 0 && cmp -s "$locked/install/xqvantel" "$linux_program"; }
  expect "$prefix: the upgrader leaves an install the player cannot write as it is" untouched
  cp "$work/next.run" "$work/damaged.run"
  printf '\x00\x00\x00\x00' | dd of="$work/damaged.run" bs=1 seek=$(($(stat -c %s "$work/damaged.run") - 4)) \
    conv=notrunc status=none
  "$work/damaged.run" /S --target "$locked/install" 2> "$work/damaged.err"
  code=$?
  damaged_refused() { untouched && grep -q 'damaged' "$work/damaged.err"; }
  expect "$prefix: an upgrader whose payload is damaged installs nothing" damaged_refused

  # Packages the launcher must never start: another publisher's, and the
  # publisher's altered by one byte.
  "$tools/sign-package" "$keys/other_publisher_key.pem" "$work/next.run" "$work/other.pkg"
  cp "$official/Xqqk.exe" "$work/altered.pkg"
  local middle=$(($(stat -c %s "$work/altered.pkg") / 2))
  printf '\x5a' | dd of="$work/altered.pkg" bs=1 seek="$middle" conv=notrunc status=none
  cmp -s "$work/altered.pkg" "$official/Xqqk.exe" && printf '\x3c' |
    dd of="$work/altered.pkg" bs=1 seek="$middle" conv=notrunc status=none
  local kind
  for kind in other altered; do
    serve --version-file "$official/app.ini" --package "$work/$kind.pkg"
    local refused=$work/refused-$kind
    launch "$refused"
    confirm_notice
    wait_until 30 grep -q '"path":"/Xq/qk/official/Xqqk.exe"' "$log"
    # A refused package brings the login screen back.
    wait_until 30 login_screen_back
    local name="a package signed by another key"
    [ "$kind" = altered ] && name="a package altered by one byte"
    never_started() {
      grep -q '"path":"/Xq/qk/official/Xqqk.exe"' "$log" &&
        cmp -s "$refused/install/xqvantel" "$upgrade_launcher" &&
        test "$(reports_with "$install_report")" -eq 0
    }
    deleted_not_recorded() {
      test ! -e "$refused/data/yt_zvqk/Upgrade/XqVantelUpgrade.exe" &&
        ! grep -qs lastUpgradeVer "$refused/data/yt_zvqk/Upgrade/LastUpgrade.ini"
    }
    expect "$prefix: $name is downloaded but never started" never_started
    never_started || { grep -o '"path":"[^"]*"' "$log"; tail -n 20 "$refused/launcher.out"; }
    expect "$prefix: ... it is deleted and the upgrade is not recorded" deleted_not_recorded
    end_launchers "$refused"
  done
}

for part in "${parts[@]}"; do
  case $part in
    windows) check_windows ;;
    debian) check_debian ;;
    upgrade) check_upgrade ;;
    *) fail "release: known part $part" ;;
  esac
done
