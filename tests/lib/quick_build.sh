# The launcher built with short time-outs, for the checks that would
# otherwise wait out the shipped ones: the login page's 30 s and the 60 s
# an HTTP exchange may go without an answer become 3 s each. Only the
# program is built, in build/linux-quick-timeout or build/windows-quick-timeout;
# it is never packaged. scripts/test builds both before the checks start, so
# checks running side by side find them made.
#
#   quick_build linux|windows   builds the program when needed, prints its path;
#                               fails (with the build's end) when it cannot

quick_build() {
  local top folder program toolchain=()
  top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  folder=$top/build/$1-quick-timeout
  if [ "$1" = windows ]; then
    program=$folder/XqVantel.exe
    toolchain=(-DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release)
  else
    program=$folder/xqvantel
    toolchain=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
  fi
  mkdir -p "$top/build"
  # One build at a time in the folder: checks running side by side may both
  # ask for it.
  if ! {
    flock 9 &&
      cmake -S "$top" -B "$folder" -G Ninja "${toolchain[@]}" -DTARVOLEN_TESTS=OFF \
        -DTARVOLEN_LOGIN_LOAD_TIMEOUT_MS=3000 -DTARVOLEN_HTTP_STALL_TIMEOUT_S=3 &&
      cmake --build "$folder" -j "${TARVOLEN_JOBS:-$(nproc)}" --target xqvantel
  } 9> "$folder.lock" > "$top/build/$1-quick-timeout.log" 2>&1 || [ ! -x "$program" ]; then
    tail -n 40 "$top/build/$1-quick-timeout.log" >&2
    return 1
  fi
  echo "$program"
}
