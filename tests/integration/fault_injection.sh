#!/usr/bin/env bash
# Faults injected into both builds: a disk that fills up or cannot be
# written, servers that die, stall, trickle, lie or redirect where they
# should not, damaged packages, two writers of one settings file, and a
# shutdown while the server is stuck. Downloads run with build/linux/xqfetch
# and build/windows/xqfetch.exe under Wine; every case must end with its
# defined result and leave no partial file and nothing outside its folder.
# Packages are checked with the Linux signature block and, under Wine, with
# Authenticode signatures of throwaway publishers (openssl, osslsigncode).
#
# The build folders are build/linux, build/linux-test and build/windows
# unless TARVOLEN_LINUX_BUILD, TARVOLEN_LINUX_TEST_BUILD and
# TARVOLEN_WINDOWS_BUILD name others. The disk cases mount small file
# systems, so they need root; without it they are skipped with a note.
set -uo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
. "$top/tests/lib/checks.sh"
. "$top/tests/lib/wine_env.sh"
. "$top/tests/lib/devsite.sh"

linux_build=${TARVOLEN_LINUX_BUILD:-$top/build/linux}
linux_test_build=${TARVOLEN_LINUX_TEST_BUILD:-$top/build/linux-test}
windows_build=${TARVOLEN_WINDOWS_BUILD:-$top/build/windows}
export TARVOLEN_LINUX_BUILD=$linux_build

work=$(mktemp -d /tmp/tarvolen-faults-XXXXXX)
mounts=()
# shellcheck disable=SC2317  # replaced once both sites run
stop_sites() { stop_devsite; }
cleanup() {
  stop_sites
  local m
  for m in "${mounts[@]}"; do umount "$m" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
wine_prefix "$work/prefix"

note() { echo "NOTE $1"; }

# The site. Raw heads are written out here once, percent-encoded.
mkdir -p "$work/files"
head -c 1000000 /dev/urandom > "$work/files/big.bin"
printf 'abc' > "$work/files/three.txt"
ok='HTTP/1.1%20200%20OK%0D%0A'
cat > "$work/routes.txt" <<ROUTES
/dies raw=${ok}Content-Length:%2050000%0D%0A%0D%0A size=20000
/never raw= hold=600000
/trickle size=4 piece=1 slow=1500
/lies-short raw=${ok}Content-Length:%20100%0D%0A%0D%0Atenbytes!!
/lies-huge raw=${ok}Content-Length:%2099999999999%0D%0A%0D%0A size=1000
/lies-negative raw=${ok}Content-Length:%20-5%0D%0A%0D%0A size=1000
/endless-headers raw=${ok} again=X-Flood:%20aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa%0D%0A slow=1
/loop-a status=302 location=/loop-b
/loop-b status=302 location=/loop-a
/to-ftp status=302 location=ftp://127.0.0.1/three.txt
/to-file status=302 location=file:///etc/passwd
/stuck raw=${ok}Content-Length:%201024000%0D%0A%0D%0A size=10240 hold=600000
ROUTES
start_devsite "$work" --files "$work/files" --routes "$work/routes.txt"
site=$DEVSITE_URL
# A second site sends its redirect to the first one's port with https://,
# which speaks no TLS.
mkdir -p "$work/redirector"
echo "/to-https status=302 location=https://127.0.0.1:$DEVSITE_PORT/three.txt" > "$work/redirector/routes.txt"
main_site_pid=$TARVOLEN_DEVSITE_PID
start_devsite "$work/redirector" --routes "$work/redirector/routes.txt"
redirector=$DEVSITE_URL
redirector_pid=$TARVOLEN_DEVSITE_PID
stop_sites() {
  TARVOLEN_DEVSITE_PID=$redirector_pid stop_devsite
  TARVOLEN_DEVSITE_PID=$main_site_pid stop_devsite
}

# fetch PLATFORM CASE OUT-FOLDER ARGS...: one xqfetch run in its own folder
# ($work/PLATFORM/CASE, its output in "output", exit code last, Windows line
# ends and paths normalised). In ARGS, @OUT@ stands for OUT-FOLDER. Ended
# after $limit seconds; the seconds it took are in "seconds".
limit=20
fetch() {
  local platform=$1 name=$2 out=$3
  shift 3
  local dir=$work/$platform/$name
  mkdir -p "$dir"
  local native=$out
  [ "$platform" = windows ] && native=$(wine_path "$out")
  local args=() arg
  for arg in "$@"; do args+=("${arg//@OUT@/$native}"); done
  local start=$SECONDS
  if [ "$platform" = windows ]; then
    (cd "$dir" && timeout "$limit" "$WINE_LOADER" "$windows_build/xqfetch.exe" "${args[@]}") \
      > "$dir/raw" 2> "$dir/err"
  else
    (cd "$dir" && timeout "$limit" "$linux_build/xqfetch" "${args[@]}") > "$dir/raw" 2> "$dir/err"
  fi
  echo "exit $?" >> "$dir/raw"
  echo $((SECONDS - start)) > "$dir/seconds"
  tr -d '\r' < "$dir/raw" |
    OUT_PATH=$native awk '{ p = ENVIRON["OUT_PATH"]; while ((i = index($0, p)) > 0) $0 = substr($0, 1, i - 1) "OUT" substr($0, i + length(p)); print }' |
    sed 's#\\#/#g' > "$dir/output"
}

# The last two lines of a run's output, on one line.
ending() { tail -n 2 "$work/$1/$2/output" | tr '\n' ' ' | sed 's/ $//'; }

# Nothing in FOLDER (the output folder of a failed run).
empty_folder() { [ -z "$(ls -A "$1")" ]; }

# net CASE EXPECTED-ENDING ARGS...: a download into a fresh folder on both
# platforms; it must end with EXPECTED-ENDING (the finished line and the
# exit code) and, unless it succeeded, leave the folder empty.
net() {
  local name=$1 expected=$2
  shift 2
  local platform out
  for platform in linux windows; do
    out=$work/$platform/$name/out
    mkdir -p "$out"
    fetch "$platform" "$name" "$out" "$@"
    if [ "$(ending "$platform" "$name")" != "$expected" ]; then
      cat "$work/$platform/$name/output" "$work/$platform/$name/err"
      fail "faults $platform: $name" "ended '$(ending "$platform" "$name")', not '$expected'"
    elif [ "${expected#finished 0}" = "$expected" ] && ! empty_folder "$out"; then
      ls -l "$out"
      fail "faults $platform: $name" "a file was left"
    else
      pass "faults $platform: $name"
    fi
  done
}

echo "== Servers that fail"
net dies-mid-body "finished -6 OUT/f exit 1" --idle-limit 2 "$site/dies" @OUT@/f
net stops-answering "finished -3 OUT/f exit 1" --idle-limit 2 "$site/never" @OUT@/f
net lies-about-length-short "finished -6 OUT/f exit 1" --idle-limit 2 "$site/lies-short" @OUT@/f
net lies-about-length-huge "finished -4 OUT/f exit 1" --idle-limit 2 "$site/lies-huge" @OUT@/f
# A negative length is no length; libcurl refuses such a head itself, so on
# Linux the request fails instead. Neither build reads any of the body.
for platform in linux windows; do
  code=-4
  [ "$platform" = linux ] && code=-3
  out=$work/$platform/lies-negative/out
  mkdir -p "$out"
  fetch "$platform" lies-negative "$out" --idle-limit 2 "$site/lies-negative" @OUT@/f
  if [ "$(cat "$work/$platform/lies-negative/output")" = "started
finished $code OUT/f
exit 1" ] && empty_folder "$out"; then
    pass "faults $platform: lies-about-length-negative"
  else
    cat "$work/$platform/lies-negative/output"
    fail "faults $platform: lies-about-length-negative" "body read, or a file left"
  fi
done
net endless-headers "finished -3 OUT/f exit 1" --idle-limit 2 "$site/endless-headers" @OUT@/f
net redirect-loop "finished -3 OUT/f exit 1" --idle-limit 2 "$site/loop-a" @OUT@/f
net redirect-to-https "finished -3 OUT/f exit 1" --idle-limit 2 "$redirector/to-https" @OUT@/f
net redirect-to-ftp "finished -3 OUT/f exit 1" --idle-limit 2 "$site/to-ftp" @OUT@/f
net redirect-to-file "finished -3 OUT/f exit 1" --idle-limit 2 "$site/to-file" @OUT@/f
# A byte every 1.5 s is slow, but data still arrives within the idle limit.
net trickles "finished 0 OUT/f exit 0" --idle-limit 3 "$site/trickle" @OUT@/f
for platform in linux windows; do
  expect "faults $platform: a trickled body is whole" \
    test "$(od -An -tx1 "$work/$platform/trickles/out/f" | tr -d ' ')" = 00010203
done

echo "== Disks that fail"
# mount_small FOLDER OPTIONS: a small file system of its own at FOLDER.
mount_small() {
  mkdir -p "$1"
  [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o "$2" tmpfs "$1" 2>/dev/null && mounts+=("$1")
}
for platform in linux windows; do
  disk=$work/disk-$platform
  if mount_small "$disk" size=256k; then
    mkdir -p "$disk/game"
    # Another file of the folder fills part of the disk and must stay.
    head -c 100000 /dev/urandom > "$disk/game/kept.bin"
    before=$(sha256sum < "$disk/game/kept.bin")
    fetch "$platform" full-disk "$disk/game" "$site/big.bin" @OUT@/big.bin
    if [ "$(ending "$platform" full-disk)" = "finished -7 OUT/big.bin exit 1" ] &&
       [ "$(ls -A "$disk/game")" = kept.bin ] &&
       [ "$(sha256sum < "$disk/game/kept.bin")" = "$before" ]; then
      pass "faults $platform: a full disk gives -7 and leaves no partial file"
    else
      cat "$work/$platform/full-disk/output"
      ls -l "$disk/game"
      fail "faults $platform: a full disk gives -7 and leaves no partial file"
    fi
  else
    note "faults $platform: full disk skipped (needs root and a tmpfs mount)"
  fi

  readonly_folder=$work/readonly-$platform
  if mount_small "$readonly_folder" ro,size=64k || { [ "$(id -u)" -ne 0 ] && chmod 555 "$readonly_folder"; }; then
    fetch "$platform" read-only-folder "$readonly_folder" "$site/three.txt" @OUT@/three.txt
    expect "faults $platform: a read-only folder gives -5" \
      test "$(ending "$platform" read-only-folder)" = "finished -5 OUT/three.txt exit 1"
    expect "faults $platform: a read-only folder stays empty" empty_folder "$readonly_folder"
  else
    note "faults $platform: read-only folder skipped (the read-only mount failed)"
  fi
done

echo "== Shutdown with a stuck server"
# The body stops after its first 1 % (10240 bytes) and the server holds the
# connection; the stop comes once that 1 % has been read, so the worker is
# in a read that nothing ends but the idle limit, the default 60 s. It is let
# go after the stop wait, and its partial file must go with it. With
# --keep-on-failure the partial file stays, which shows there was one to
# remove (empty: the bytes read are written a block at a time, and the
# first block never fills).
for platform in linux windows; do
  for keep in yes no; do
    name=stuck-keep-$keep
    out=$work/$platform/$name/out
    mkdir -p "$out"
    keep_option=()
    [ "$keep" = yes ] && keep_option=(--keep-on-failure)
    fetch "$platform" "$name" "$out" --stop-at-percent 1 "${keep_option[@]}" "$site/stuck" \
      @OUT@/stuck.bin
    seconds=$(cat "$work/$platform/$name/seconds")
    if [ "$seconds" -le 10 ] && ! grep -q '^finished' "$work/$platform/$name/output" &&
       [ "$(tail -n1 "$work/$platform/$name/output")" = "exit 1" ]; then
      pass "faults $platform: a stop with a stuck server ends within 10 s ($name)"
    else
      cat "$work/$platform/$name/output"
      fail "faults $platform: a stop with a stuck server ends within 10 s ($name)" "took ${seconds} s"
    fi
    # The case is only a case of a let-go worker when shutdown said so.
    expect "faults $platform: the stuck worker was let go ($name)" \
      grep -q '^stopping a download worker: .* was let go' "$work/$platform/$name/err"
  done
  if [ -f "$work/$platform/stuck-keep-yes/out/stuck.bin" ]; then
    pass "faults $platform: a worker let go at a stop keeps its partial file when asked"
  else
    ls -l "$work/$platform/stuck-keep-yes/out"
    fail "faults $platform: a worker let go at a stop keeps its partial file when asked"
  fi
  if empty_folder "$work/$platform/stuck-keep-no/out"; then
    pass "faults $platform: a worker let go at a stop leaves no partial file"
  else
    ls -l "$work/$platform/stuck-keep-no/out"
    fail "faults $platform: a worker let go at a stop leaves no partial file"
  fi
done

# Nothing written outside the output folders: each run's folder holds only
# what this script writes there.
stray=$(cd "$work" && find linux windows -mindepth 2 -maxdepth 2 \
  ! -name raw ! -name err ! -name output ! -name seconds ! -name out)
expect "faults: no file written outside its folder" test -z "$stray"
[ -z "$stray" ] || echo "$stray"

echo "== Damaged packages (Linux)"
key=$(cat "$top/tests/keys/test_package_key.pub.hex")
sign() { "$linux_build/sign-package" "$top/tests/keys/$1" "$2" "$3" >/dev/null; }
packages=$work/packages
mkdir -p "$packages"
head -c 200000 /dev/urandom > "$packages/program"
sign test_package_key.pem "$packages/program" "$packages/signed"
size=$(stat -c %s "$packages/signed")
head -c $((size - 1)) "$packages/signed" > "$packages/cut-by-one-byte"
head -c $((size / 2)) "$packages/signed" > "$packages/cut-in-half"
head -c $((size - 72)) "$packages/signed" > "$packages/block-cut-off"
# flip FILE OFFSET: the byte at OFFSET with its lowest bit changed.
flip() {
  local byte
  byte=$(od -An -tu1 -j "$2" -N1 "$1" | tr -d ' ')
  printf '%b' "\\$(printf '%03o' $((byte ^ 1)))" |
    dd of="$1" bs=1 seek="$2" count=1 conv=notrunc status=none
}
for where in program:1000 signature:$((size - 40)) marker:$((size - 1)); do
  cp "$packages/signed" "$packages/one-byte-changed-in-${where%%:*}"
  flip "$packages/one-byte-changed-in-${where%%:*}" "${where#*:}"
done
sign other_publisher_key.pem "$packages/program" "$packages/another-key"
cat "$packages/signed" <(tail -c 72 "$packages/signed") > "$packages/block-appended-twice"
cp "$packages/signed" "$packages/control"
accepted() { "$linux_test_build/tests/package_check" "$key" "$1" > /dev/null; }
expect "faults linux: the publisher's package is accepted" accepted "$packages/control"
for package in cut-by-one-byte cut-in-half block-cut-off one-byte-changed-in-program \
               one-byte-changed-in-signature one-byte-changed-in-marker another-key \
               block-appended-twice; do
  before=$(sha256sum < "$packages/$package")
  if accepted "$packages/$package"; then
    fail "faults linux: package $package is refused" "it was accepted"
  elif [ "$(sha256sum < "$packages/$package")" != "$before" ]; then
    fail "faults linux: package $package is refused" "the refused file was changed"
  else
    pass "faults linux: package $package is refused"
  fi
done

echo "== Damaged packages (Windows)"
# Two throwaway publishers of this run, both trusted by the prefix as a
# player's Windows trusts a real publisher's issuer, so that only the
# comparison with the launcher's own publisher refuses the second. The
# checker verifies as the launcher does, against its own signer: signed by
# the first publisher it is that publisher's launcher; unsigned, it is a
# launcher that accepts no package.
winpackages=$work/packages-windows
mkdir -p "$winpackages"
for publisher in publisher other; do
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Tarvolen Fault Test $publisher" \
    -addext "extendedKeyUsage=codeSigning" -keyout "$winpackages/$publisher.key" \
    -out "$winpackages/$publisher.crt" > /dev/null 2>&1
  openssl x509 -in "$winpackages/$publisher.crt" -outform DER -out "$winpackages/$publisher.der"
  "$WINE_LOADER" "$windows_build/tests/trust_root.exe" "$(wine_path "$winpackages/$publisher.der")"
done
authenticode() {
  osslsigncode sign -certs "$winpackages/$1.crt" -key "$winpackages/$1.key" -h sha256 \
    -in "$2" -out "$3" > /dev/null
}
authenticode publisher "$windows_build/tests/package_check.exe" "$winpackages/check-signed.exe"
cp "$windows_build/tests/package_check.exe" "$winpackages/check-unsigned.exe"
cp "$windows_build/tests/idle_wait.exe" "$winpackages/program"
authenticode publisher "$winpackages/program" "$winpackages/signed"
size=$(stat -c %s "$winpackages/signed")
head -c $((size - 1)) "$winpackages/signed" > "$winpackages/cut-by-one-byte"
head -c $((size / 2)) "$winpackages/signed" > "$winpackages/cut-in-half"
for where in program:2000 signature:$((size - 100)); do
  cp "$winpackages/signed" "$winpackages/one-byte-changed-in-${where%%:*}"
  flip "$winpackages/one-byte-changed-in-${where%%:*}" "${where#*:}"
done
authenticode other "$winpackages/program" "$winpackages/another-publisher"
cp "$winpackages/program" "$winpackages/unsigned"
cp "$winpackages/signed" "$winpackages/control"
# checked CHECKER PACKAGE: the checker's verdict; why it refused, if it did,
# is in PACKAGE.why.
checked() {
  "$WINE_LOADER" "$winpackages/check-$1.exe" "$(wine_path "$winpackages/$2")" \
    2> "$winpackages/$2.why" > /dev/null
}
# refused_with_reason CHECKER PACKAGE NAME: refused, unchanged, and said why on
# the diagnostic channel.
refused_with_reason() {
  local name="faults windows: $3" before
  before=$(sha256sum < "$winpackages/$2")
  if checked "$1" "$2"; then
    fail "$name" "it was accepted"
  elif [ "$(sha256sum < "$winpackages/$2")" != "$before" ]; then
    fail "$name" "the refused file was changed"
  elif ! grep -q "^verifying the package .*$2: " "$winpackages/$2.why"; then
    fail "$name" "no reason was given: $(tr -d '\r' < "$winpackages/$2.why")"
  else
    pass "$name"
  fi
}
expect "faults windows: the publisher's package is accepted" checked signed control
for package in cut-by-one-byte cut-in-half one-byte-changed-in-program \
               one-byte-changed-in-signature another-publisher unsigned; do
  refused_with_reason signed "$package" "package $package is refused"
done
refused_with_reason unsigned control "a launcher without a signature accepts no package"

echo "== Two writers of one settings file"
# writers PLATFORM ROUNDS KEYS: two probes write KEYS keys each into one file
# at once, ROUNDS times over a file that holds keys of its own; every line
# must stay a section or a key, and every key must be there once, with its
# value.
writers() {
  local platform=$1 rounds=$2 keys=$3 round writer i
  local dir=$work/ini-$platform
  mkdir -p "$dir"
  for writer in a b; do
    {
      echo "=== shared keep"
      for i in $(seq "$keys"); do printf 'W\tCommon\t%s%d\tvalue-%s%d\n' "$writer" "$i" "$writer" "$i"; done
    } > "$dir/table-$writer.txt"
  done
  local lost=0 damaged=0 pids
  for round in $(seq "$rounds"); do
    printf '[Common]\r\nseed=kept\r\n[Other]\r\nname=stays\r\n' > "$dir/case1.ini"
    pids=()
    for writer in a b; do
      if [ "$platform" = windows ]; then
        "$WINE_LOADER" "$windows_build/tests/ini_probe.exe" "$(wine_path "$dir/table-$writer.txt")" \
          "$(wine_path "$dir")" > "$dir/out-$writer" 2>&1 &
      else
        "$linux_test_build/tests/ini_probe" "$dir/table-$writer.txt" "$dir" > "$dir/out-$writer" 2>&1 &
      fi
      pids+=($!)
    done
    wait "${pids[@]}"
    tr -d '\r' < "$dir/case1.ini" > "$dir/result"
    grep -vqE '^(\[[A-Za-z]+\]|[a-z0-9]+=[a-z0-9-]+)$' "$dir/result" && damaged=$((damaged + 1))
    local expected
    expected=$( { echo seed=kept; echo name=stays
      for writer in a b; do for i in $(seq "$keys"); do echo "$writer$i=value-$writer$i"; done; done; } | sort)
    if [ "$(grep '=' "$dir/result" | sort)" != "$expected" ]; then
      lost=$((lost + 1))
      cp "$dir/result" "$dir/lost-round-$round"
    fi
  done
  expect "faults $platform: two writers at once, $rounds rounds: the file always parses" test "$damaged" -eq 0
  expect "faults $platform: two writers at once, $rounds rounds: every key kept once" test "$lost" -eq 0
}
writers linux 20 100
writers windows 4 100
