# The devsite for shell checks and benchmarks: started on a free port, ended
# by stop_devsite (call it from the script's exit trap). The program is
# build/linux's unless TARVOLEN_LINUX_BUILD names another build folder.
#
#   start_devsite WORKFOLDER [DEVSITE-ARGS...]   sets DEVSITE_PORT, DEVSITE_URL

. "$(dirname "${BASH_SOURCE[0]}")/own_processes.sh"

start_devsite() {
  local folder=$1
  shift
  local top
  top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY
  rm -f "$folder/devsite.port"
  "${TARVOLEN_LINUX_BUILD:-$top/build/linux}/devsite" --port 0 "$@" > "$folder/devsite.port" 2> "$folder/devsite.err" &
  TARVOLEN_DEVSITE_PID=$!
  for _ in $(seq 100); do [ -s "$folder/devsite.port" ] && break; sleep 0.05; done
  DEVSITE_PORT=$(head -n1 "$folder/devsite.port")
  DEVSITE_URL="http://127.0.0.1:$DEVSITE_PORT"
}

stop_devsite() {
  if [ -n "${TARVOLEN_DEVSITE_PID:-}" ]; then
    kill_own "$TARVOLEN_DEVSITE_PID" 2>/dev/null || true
    wait "$TARVOLEN_DEVSITE_PID" 2>/dev/null || true
    TARVOLEN_DEVSITE_PID=
  fi
  return 0
}
