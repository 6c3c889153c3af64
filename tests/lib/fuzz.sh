# Shared by scripts/fuzz and scripts/test: the libFuzzer build of the parser
# targets (clang, in build/fuzz, apart from the gcc builds) and one run of a
# target from its seed corpus in tests/fuzz/corpus.
#
#   fuzz_targets / build_fuzz / run_fuzz TARGET KEPT-FOLDER LIBFUZZER-OPTIONS...

fuzz_build=build/fuzz

# Every target, one per line, as tests/fuzz/CMakeLists.txt names them.
fuzz_targets() {
  sed -n '/^set(TARVOLEN_FUZZ_TARGETS/,/)/p' tests/fuzz/CMakeLists.txt |
    sed -e 's/set(TARVOLEN_FUZZ_TARGETS//' -e 's/)//' | tr -s ' \n' '\n' | sed '/^$/d'
}

# The build's output goes to build/fuzz-build.log, and to the terminal when
# it fails.
build_fuzz() {
  mkdir -p build
  if ! build_fuzz_quietly >build/fuzz-build.log 2>&1; then
    tail -n 40 build/fuzz-build.log
    return 1
  fi
}

build_fuzz_quietly() {
  CC=clang CXX=clang++ cmake -S . -B "$fuzz_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTARVOLEN_FUZZ=ON >/dev/null &&
    cmake --build "$fuzz_build" -j "${TARVOLEN_JOBS:-$(nproc)}"
}

# Runs the target from its seeds and from the inputs kept in KEPT-FOLDER
# (where it adds the new ones it finds); a crash is written to build/fuzz/artifacts and the
# run's output to build/fuzz/logs/TARGET.log. Fails when the target failed.
run_fuzz() {
  local target=$1
  local kept=$2
  shift 2
  local seeds=tests/fuzz/corpus/$target
  local log=$fuzz_build/logs/$target.log
  mkdir -p "$kept" "$fuzz_build/artifacts" "$fuzz_build/logs"
  if "$fuzz_build/fuzz_$target" -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$fuzz_build/artifacts/$target-" "$@" "$kept" "$seeds" >"$log" 2>&1; then
    grep -E '^stat::number_of_executed_units' "$log" | sed "s/^/$target: /"
    return 0
  fi
  echo "$target: failed; the end of $log:"
  tail -n 30 "$log"
  return 1
}
