# Wine for the Windows checks: Debian's loader, a prefix of this test run's
# own, no debug output and no request for Wine's browser engine (it cannot
# be installed here).

WINE_LOADER=/usr/lib/wine/wine64
[ -x "$WINE_LOADER" ] || WINE_LOADER=$(command -v wine64 || command -v wine)
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mshtml=d;winemenubuilder.exe=d"

# wine_prefix FOLDER: a fresh prefix for this run. With TARVOLEN_WINE_TEMPLATE
# naming a prefix made by wine_prefix (scripts/test makes one before the
# checks), a copy of it: the same as a new one, in a fraction of the time.
wine_prefix() {
  export WINEPREFIX=$1
  rm -rf "$WINEPREFIX"
  if [ -n "${TARVOLEN_WINE_TEMPLATE:-}" ] && [ -f "$TARVOLEN_WINE_TEMPLATE/system.reg" ] &&
    [ "$TARVOLEN_WINE_TEMPLATE" != "$WINEPREFIX" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    cp -a "$TARVOLEN_WINE_TEMPLATE" "$WINEPREFIX" && wine_user_folders && wine_stale_server_end &&
      return 0
    rm -rf "$WINEPREFIX"
  fi
  mkdir -p "$WINEPREFIX"
  wine_stale_server_end
  "$WINE_LOADER" wineboot -i >/dev/null 2>&1 || true
  wine_cjk_font
  wineserver_wait
}

# A copied prefix's user folders (Desktop, Documents, ...) lead where a new
# prefix's would: to this run's $HOME (or its folder of that name), not to
# the home the template was made in, which checks running beside this one
# share.
wine_user_folders() {
  local link name
  for link in "$WINEPREFIX/drive_c/users/$(id -un)"/*; do
    [ -L "$link" ] || continue
    name=$(basename "$link")
    if [ -d "$HOME/$name" ]; then
      ln -sfn "$HOME/$name" "$link"
    else
      ln -sfn "$HOME" "$link"
    fi
  done
}

# The windows' face "微软雅黑" is not in Wine: stand the installed Noto CJK
# font in for it, as a player's Windows has the face itself. The .reg file is
# UTF-16, so the name survives any locale of the test run.
wine_cjk_font() {
  local reg=$WINEPREFIX/cjk-font.reg
  printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]\r\n"微软雅黑"="Noto Sans CJK SC"\r\n' |
    iconv -f UTF-8 -t UTF-16 > "$reg"
  "$WINE_LOADER" regedit /S "$(wine_path "$reg")" >/dev/null 2>&1 || true
}

# Wine finds a prefix's server by the folder's device and inode numbers, so
# the server of a prefix already removed (still lingering, or left behind
# by a killed check) answers for a new folder that got its inode number:
# it is ended first.
wine_stale_server_end() {
  local server
  server=$(dirname "$WINE_LOADER")/wineserver
  [ -x "$server" ] || server=$(command -v wineserver || true)
  [ -n "$server" ] && "$server" -k 2>/dev/null && "$server" -w 2>/dev/null
  return 0
}

wineserver_wait() {
  local server
  server=$(dirname "$WINE_LOADER")/wineserver
  [ -x "$server" ] || server=$(command -v wineserver || true)
  [ -n "$server" ] && "$server" -w 2>/dev/null || true
}

wine_run() { "$WINE_LOADER" "$@"; }

# A Linux path as Wine sees it.
wine_path() { printf 'Z:%s' "$(readlink -f "$1" | tr / '\\')"; }
