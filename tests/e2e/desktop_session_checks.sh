#!/usr/bin/env bash
# The Linux launcher on the desktops players run, against the plain game site
# of tests/e2e/other_site.py on 127.0.0.1:18080: a GNOME Wayland session
# (headless mutter with XWayland, WAYLAND_DISPLAY and DISPLAY both set), a
# Wayland compositor without XWayland and no display at all (the clear
# message and the exit), two monitors with the primary one not at the origin
# (mutter's two virtual monitors), a compositor started and stopped under the
# login screen, and the windows' class and icon as the desktop entry names
# them. Screenshots are kept in build/e2e/desktops/.
#
#   desktop_session_checks.sh [without_x11 | gnome_session | two_monitors | compositor_changes]...
set -uo pipefail
. "$(dirname "$0")/../lib/check_script.sh"

begin_checks desktops desktops
session=
compositor=
on_cleanup '[ -n "$compositor" ] && kill_own "$compositor" 2>/dev/null'
on_cleanup stop_session
use_program linux
prefix="linux desktops"
entry=$top/packaging/linux/tarvolen.desktop
no_display_text='the launcher needs an X11 display or XWayland'

# A Wayland session of its own: a fresh runtime folder, and the compositor
# in a process group of its own (it brings its bus and XWayland along).
#   start_session mutter WIDTHxHEIGHT...   GNOME's compositor with XWayland
#   start_session weston                   weston without XWayland
start_session() {
  local kind=$1
  shift
  export XDG_RUNTIME_DIR=$work/runtime-$kind
  rm -rf "$XDG_RUNTIME_DIR"
  mkdir -m 0700 "$XDG_RUNTIME_DIR"
  local socket=tarvolen-$$-$kind log=$work/$kind.log monitors=() size
  for size in "$@"; do monitors+=(--virtual-monitor "$size"); done
  if [ "$kind" = mutter ]; then
    setsid dbus-run-session -- mutter --headless --wayland "${monitors[@]}" \
      --wayland-display="$socket" > "$log" 2>&1 &
  else
    setsid weston --backend=headless-backend.so --socket="$socket" --idle-time=0 > "$log" 2>&1 &
  fi
  session=$!
  unset DISPLAY XAUTHORITY
  for _ in $(seq 200); do
    if [ "$kind" = mutter ]; then
      local x11
      x11=$(sed -nE 's/.*Using public X11 display (:[0-9]+).*/\1/p' "$log" | head -n1)
      if [ -n "$x11" ] && [ -S "$XDG_RUNTIME_DIR/$socket" ] &&
        DISPLAY=$x11 XAUTHORITY=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* 2>/dev/null | head -n1) \
          xdpyinfo > /dev/null 2>&1; then
        export DISPLAY=$x11 WAYLAND_DISPLAY=$socket
        XAUTHORITY=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* | head -n1)
        export XAUTHORITY
        return 0
      fi
    elif [ -S "$XDG_RUNTIME_DIR/$socket" ]; then
      export WAYLAND_DISPLAY=$socket
      return 0
    fi
    sleep 0.1
  done
  return 1
}

stop_session() {
  [ -n "$session" ] || return 0
  kill -- "-$session" 2>/dev/null
  wait "$session" 2>/dev/null
  session=
  unset WAYLAND_DISPLAY XAUTHORITY DISPLAY
}

# Until the launcher's windows have kept their places and pictures for
# three looks in a row (XWayland's root window holds no picture, so each
# window is looked at on its own).
windows_settled() {
  local previous= same=0
  settled_look() {
    local now id
    now=$(launcher_windows)
    for id in $(awk '{print $1}' <<< "$now"); do
      now+=" $(import -window "$id" rgb:- 2>/dev/null | md5sum | cut -c1-32)"
    done
    if [ -n "$now" ] && [ "$now" = "$previous" ]; then
      same=$((same + 1))
    else
      same=0
      previous=$now
    fi
    [ "$same" -ge 3 ]
  }
  wait_until 10 settled_look
}

# Both login windows shown: their ids and origins, "ID X Y" a line.
wait_login_screen() {
  local shown
  for _ in $(seq 300); do
    shown=$(launcher_windows)
    [ "$(grep -c . <<< "$shown")" -eq 2 ] && wait_for_log /Xq/qk/official/app.ini 1 && break
    sleep 0.1
  done
  windows_settled
  launcher_windows
}

# The game window: the launcher's one visible window, once the game page
# has loaded in it.
enter_game() {
  local lx ly page_x page_y
  read -r lx ly < <(launcher_windows | awk 'NR == 1 {print $2, $3}')
  read -r page_x page_y _ < <(control_rect login browser)
  xdotool mousemove $((lx + page_x + 100)) $((ly + page_y + 50)) click 1
  wait_for_log /game/frame.html 15 || return 1
  for _ in $(seq 100); do
    [ "$(launcher_windows | grep -c .)" -eq 1 ] && break
    sleep 0.1
  done
  windows_settled
  launcher_windows | awk '{print $1}'
}

geometry_of() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^  Width:/ {w=$2} /^  Height:/ {h=$2} END {print x "," y " " w "x" h}'
}

# settled_geometry WINDOW EXPECTED: the window's geometry once it is the
# expected one, or after 10 s what it is then (the window manager answers in
# its own time).
settled_geometry() {
  local now
  for _ in $(seq 100); do
    now=$(geometry_of "$1")
    [ "$now" = "$2" ] && break
    sleep 0.1
  done
  echo "$now"
}

start_site

check_without_x11() {
  local folder code
  # No display of any kind.
  folder=$(fresh_folder)
  (unset DISPLAY WAYLAND_DISPLAY; export XDG_DATA_HOME=$work/bare-data
    cd "$folder" && timeout 20 ./xqvantel > "$work/bare.out" 2> "$work/bare.err")
  code=$?
  expect "$prefix: without any display a normal run ends at once with 1" test "$code" -eq 1
  expect "$prefix: ... saying on standard error that it needs an X11 display or XWayland" \
    grep -q "$no_display_text" "$work/bare.err"
  in_log() { find "$work/bare-data" -name launcher.log -exec grep -q "$no_display_text" {} + ; }
  expect "$prefix: ... and in its log" in_log
  (unset DISPLAY WAYLAND_DISPLAY; start "$(fresh_folder)" /ShowDeskTop > /dev/null 2>&1)
  expect "$prefix: /ShowDeskTop without a display still exits 0" test $? -eq 0

  # A Wayland session without XWayland.
  if ! start_session weston; then
    fail "$prefix: weston starts" "$(tail -n5 "$work/weston.log")"
    return
  fi
  folder=$(fresh_folder)
  (cd "$folder" && timeout 20 ./xqvantel > "$work/wayland.out" 2> "$work/wayland.err")
  code=$?
  stop_session
  expect "$prefix: on Wayland without XWayland a normal run ends at once with 1" test "$code" -eq 1
  expect "$prefix: ... saying it needs an X11 display or XWayland" \
    grep -q "$no_display_text.*WAYLAND_DISPLAY is \"tarvolen-" "$work/wayland.err"
  expect "$prefix: ... and shows no window" test ! -s "$work/wayland.out"
}

check_gnome_session() {
  if ! start_session mutter 1600x900; then
    fail "$prefix: GNOME's compositor starts with XWayland" "$(tail -n5 "$work/mutter.log")"
    return
  fi
  local folder windows id
  folder=$(fresh_folder)
  launch "$folder"
  windows=$(wait_login_screen)
  expect "$prefix: under GNOME on Wayland both windows are shown on XWayland" \
    test "$(grep -c . <<< "$windows")" -eq 2
  expect "$prefix: ... over each other, centred on the 1600x900 monitor" \
    test "$(awk '{print $2, $3}' <<< "$windows" | sort -u)" = "288 100"
  # XWayland's root window holds no picture: each window on its own.
  local artwork=0 page=0 n=0 page_x page_y page_w page_h
  read -r page_x page_y page_w page_h < <(control_box login browser)
  for id in $(awk '{print $1}' <<< "$windows"); do
    n=$((n + 1))
    import -window "$id" "$shots/gnome-login-$n.png" 2>/dev/null
    [ "$(pixel "$shots/gnome-login-$n.png" 150 250)" = 223357 ] && artwork=$((artwork + 1))
    [ "$(count_colour "$shots/gnome-login-$n.png" "$page_x" "$page_y" "$page_w" "$page_h" 00C853)" -gt $((page_w * page_h * 8 / 10)) ] &&
      page=$((page + 1))
  done
  expect "$prefix: ... the skin shows its artwork" test "$artwork" -eq 1
  expect "$prefix: ... and the login page fills its rectangle in the other window" test "$page" -eq 1
  # The windows' class is the one the desktop entry names; they carry the icon.
  local class named=0 icons=0
  class=$(sed -n 's/^StartupWMClass=//p' "$entry")
  # The icons may come after the pictures.
  icons_set() {
    local id
    for id in $(awk '{print $1}' <<< "$windows"); do
      xprop -id "$id" _NET_WM_ICON | grep -q 'Icon (256 x 256)\|Icon (48 x 48)' || return 1
    done
  }
  wait_until 10 icons_set
  for id in $(awk '{print $1}' <<< "$windows"); do
    xprop -id "$id" WM_CLASS | grep -q "\"$class\"\$" && named=$((named + 1))
    xprop -id "$id" _NET_WM_ICON | grep -q 'Icon (256 x 256)\|Icon (48 x 48)' && icons=$((icons + 1))
  done
  expect "$prefix: the desktop entry names the windows' class (StartupWMClass=$class)" \
    test -n "$class"
  expect "$prefix: ... and both windows carry that class in WM_CLASS" test "$named" -eq 2
  expect "$prefix: ... and the program's icon" test "$icons" -eq 2
  quit_launcher
  stop_session
}

check_two_monitors() {
  if ! start_session mutter 1600x900 1920x1080; then
    fail "$prefix: GNOME's compositor starts with two monitors" "$(tail -n5 "$work/mutter.log")"
    return
  fi
  # The 1600x900 monitor becomes the primary one, away from the origin.
  local output
  output=$(xrandr --listmonitors | awk '$3 ~ /^1600\// {print $NF}')
  xrandr --output "$output" --primary
  local px py
  read -r px py < <(xrandr --listmonitors | awk '$2 ~ /\*/ {split($3, g, "+"); print g[2], g[3]}')
  expect "$prefix: two monitors, the primary one not at the origin" \
    test "$(xrandr --listmonitors | head -n1)" = "Monitors: 2" -a "$px,$py" != "0,0"
  local folder windows
  folder=$(fresh_folder)
  launch "$folder"
  windows=$(wait_login_screen)
  local id n=0
  for id in $(awk '{print $1}' <<< "$windows"); do
    n=$((n + 1))
    import -window "$id" "$shots/monitors-login-$n.png" 2>/dev/null
  done
  expect "$prefix: the login screen stands centred on the primary monitor's work area" \
    test "$(awk '{print $2, $3}' <<< "$windows" | sort -u)" = "$((px + 288)) $((py + 100))"
  local game
  game=$(enter_game)
  import -window "$game" "$shots/monitors-game.png" 2>/dev/null
  expect "$prefix: the game window fills the primary monitor, where it opens" \
    test "$(geometry_of "$game")" = "$px,$py 1600x900"
  # Restored with the title bar's button.
  local mx my
  read -r mx my < <(control_centre game maximize 1600 900)
  xdotool mousemove $((px + mx)) $((py + my)) click 1
  local restored="$((px + 175)),$((py + 100)) 1250x700"
  expect "$prefix: restored, it is centred on that monitor" \
    test "$(settled_geometry "$game" "$restored")" = "$restored"
  # Dragged by its title bar onto the other monitor, and filling again.
  local ox oy
  read -r ox oy < <(xrandr --listmonitors | awk 'NR > 1 && $2 !~ /\*/ {split($3, g, "+"); print g[2], g[3]}')
  xdotool mousemove $((px + 175 + 700)) $((py + 100 + 12)) mousedown 1
  sleep 0.2
  xdotool mousemove $((px + 175 + 600)) $((py + 100 + 50))
  sleep 0.2
  xdotool mousemove $((ox + 700)) $((oy + 300))
  sleep 0.2
  xdotool mouseup 1
  windows_settled
  local moved
  moved=$(geometry_of "$game")
  read -r mx my < <(control_centre game maximize 1250 700)
  xdotool mousemove $((${moved%%,*} + mx)) $((oy + 300 - 12 + my)) click 1
  local filled
  filled=$(settled_geometry "$game" "$ox,$oy 1920x1080")
  import -window "$game" "$shots/monitors-game-other.png" 2>/dev/null
  expect "$prefix: dragged onto the other monitor ($moved), it fills that one" \
    test "$filled" = "$ox,$oy 1920x1080"
  quit_launcher
  stop_session
}

check_compositor_changes() {
  start_xvfb openbox
  local desktop=C03020
  xsetroot -solid "#$desktop"
  local folder windows x0 y0
  folder=$(fresh_folder)
  launch "$folder"
  windows=$(wait_login_screen)
  read -r x0 y0 < <(awk 'NR == 1 {print $2, $3}' <<< "$windows")
  # A soft edge of the skin above the page: alpha 57 of 255, colour 4877A8.
  local ex=$((x0 + 516)) ey=$((y0 + 99))
  screenshot "$shots/compositor-none.png"
  expect "$prefix: without a compositor the skin's faint edge is cut, showing the desktop" \
    test "$(pixel "$shots/compositor-none.png" "$ex" "$ey")" = "$desktop"
  # xcompmgr paints a desktop of its own (grey) where no wallpaper is set;
  # the see-through corner shows it. The faint edge blends 57/255 of its
  # colour 4877A8 over that.
  local under seen
  blended() {
    local edge=4877A8 i
    for i in 0 2 4; do
      local want=$(((57 * 16#${edge:i:2} + 198 * 16#${under:i:2}) / 255)) got=$((16#${seen:i:2}))
      [ $((got - want)) -ge -8 ] && [ $((got - want)) -le 8 ] || return 1
    done
  }
  xcompmgr > "$work/xcompmgr.log" 2>&1 &
  compositor=$!
  for _ in $(seq 25); do
    sleep 0.2
    screenshot "$shots/compositor-started.png"
    under=$(pixel "$shots/compositor-started.png" $((x0 + 5)) $((y0 + 5)))
    seen=$(pixel "$shots/compositor-started.png" "$ex" "$ey")
    [ -n "$under" ] && [ -n "$seen" ] && blended && break
  done
  expect "$prefix: a compositor started under the login screen blends the faint edge ($seen over $under)" \
    blended
  expect "$prefix: ... and the see-through corner shows what is below the window" \
    test -n "$under" -a "$under" != 000000
  kill_own "$compositor"
  wait "$compositor" 2>/dev/null
  compositor=
  for _ in $(seq 50); do
    sleep 0.2
    screenshot "$shots/compositor-stopped.png"
    seen=$(pixel "$shots/compositor-stopped.png" "$ex" "$ey")
    [ "$seen" = "$desktop" ] && break
  done
  expect "$prefix: stopped again, the faint edge is cut once more ($seen)" test "$seen" = "$desktop"
  expect "$prefix: ... and the artwork is whole" \
    test "$(pixel "$shots/compositor-stopped.png" $((x0 + 150)) $((y0 + 250)))" = 223357
  # The display goes in the cleanup, after the site (its stop waits for
  # every helper of the script).
  quit_launcher
}

for part in "${@:-without_x11 gnome_session two_monitors compositor_changes}"; do
  for one in $part; do "check_$one"; done
done
