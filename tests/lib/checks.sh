# Shared by the shell-level checks: each check prints one PASS or FAIL line
# and is counted by scripts/test through the results file.
#
#   pass NAME / fail NAME REASON / expect NAME COMMAND...

. "$(dirname "${BASH_SOURCE[0]}")/own_processes.sh"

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

# keep_diagnostic_logs FOLDER NAME: copies every launcher log the runs left
# under FOLDER (their data folders, Wine prefixes included) to
# build/e2e/logs/NAME/, so the reasons for a failure outlive the run's
# temporary folder. Called by the checks' cleanup before FOLDER goes.
keep_diagnostic_logs() {
  local folder=$1 kept="$top/build/e2e/logs/$2" log
  rm -rf "$kept"
  [ -d "$folder" ] || return 0
  while IFS= read -r -d '' log; do
    mkdir -p "$kept"
    # The path below FOLDER, slashes as dashes, names the copy.
    local name=${log#"$folder"/}
    cp -- "$log" "$kept/${name//\//-}"
  done < <(find "$folder" \( -name launcher.log -o -name launcher.log.1 \) -type f -print0 2>/dev/null)
  return 0
}
