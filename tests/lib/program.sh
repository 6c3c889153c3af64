# Starting a built launcher the way an installer or a player does: copied
# alone (on Linux with its screen module) into an empty folder, natively or
# under Wine. Needs checks.sh,
# xvfb.sh and wine_env.sh, and $work (a scratch folder of the script).
#
#   use_program linux|windows   choose the build (and prepare its world)
#   fresh_folder                an empty folder holding only the program
#   copy_program FOLDER         the program (and its module) into the folder
#   start FOLDER ARGS...        run it there, at most 30 seconds
#   ini_get FILE SECTION KEY    a value as the settings store reads it

use_program() {
  platform=$1
  if [ "$platform" = windows ]; then
    program_file=$top/build/windows/XqVantel.exe
    wine_prefix "$work/prefix"
  else
    program_file=$top/build/linux/xqvantel
    # The per-user folders of this run only.
    export XDG_DATA_HOME=$work/data TMPDIR=$work/tmp
    mkdir -p "$TMPDIR"
  fi
  name=$(basename "$program_file")
}

fresh_folder() {
  local folder
  folder=$(mktemp -d "$work/run-XXXXXX")
  copy_program "$folder"
  echo "$folder"
}

# The Linux program loads its screen module from beside its own file.
copy_program() {
  cp "$program_file" "$1/"
  if [ "$platform" != windows ]; then
    cp "$(dirname "$program_file")/xqvantel-screen.so" "$1/"
  fi
}

# The exit code is the program's (124 on time-out).
start() {
  local folder=$1
  shift
  if [ "$platform" = windows ]; then
    (cd "$folder" && timeout "${START_LIMIT:-30}" "$WINE_LOADER" "./$name" "$@")
  else
    (cd "$folder" && timeout "${START_LIMIT:-30}" "./$name" "$@")
  fi
}

ini_get() {
  tr -d '\r' < "$1" | awk -v s="$2" -v k="$3" '
    /^[ \t]*\[/ { inside = (tolower($0) ~ "^[ \t]*\\[[ \t]*" tolower(s) "[ \t]*\\]") ; next }
    inside && index($0, "=") { n = substr($0, 1, index($0, "=") - 1); gsub(/^[ \t]+|[ \t]+$/, "", n)
      if (tolower(n) == tolower(k)) { v = substr($0, index($0, "=") + 1); gsub(/^[ \t]+|[ \t]+$/, "", v); print v; exit } }'
}
