# Shared by the shell-level checks: each check prints one PASS or FAIL line
# and is counted by scripts/test through the results file.
#
#   pass NAME / fail NAME REASON / expect NAME COMMAND...

: "${TARVOLEN_RESULTS:=/dev/null}"

pass() {
  echo "PASS $1"
  echo "PASS $1" >> "$TARVOLEN_RESULTS"
}

fail() {
  echo "FAIL $1${2:+: $2}"
  echo "FAIL $1" >> "$TARVOLEN_RESULTS"
}

expect() {
  local name=$1
  shift
  if "$@"; then pass "$name"; else fail "$name" "$*"; fi
}
