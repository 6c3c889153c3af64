# Looking at a virtual display as a player would: windows by name, their
# geometry, screenshots and the colour of one pixel. Needs xdotool,
# xwininfo and ImageMagick.
#
#   wait_visible NAME [SECONDS]   prints the id of a visible window of that name
#   window_origin ID              prints "X Y" of the window's top-left on screen
#   screenshot FILE               the whole screen as the player sees it
#   pixel FILE X Y                prints the pixel's colour as RRGGBB
#   count_colour FILE X Y W H RRGGBB
#                                 how many pixels of the box have the colour

wait_visible() {
  local name=$1 seconds=${2:-20} id
  for _ in $(seq $((seconds * 10))); do
    id=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -n1)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  return 1
}

window_origin() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}'
}

screenshot() {
  import -window root "$1" 2>/dev/null
}

pixel() {
  convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- 2>/dev/null | tail -n1 | grep -o '#[0-9A-Fa-f]\{6\}' | head -n1 | tr -d '#' | tr 'a-f' 'A-F'
}

# Counted by ImageMagick itself: the box's pixels of the colour made white,
# all others black, and the mean brightness times the area (a listing of
# every pixel of the screen takes many seconds).
count_colour() {
  local mark=(-fill black +opaque "#$6" -fill white -opaque "#$6")
  [ "$6" = 000000 ] && mark=(-fill white +opaque "#$6" -negate)
  convert "$1" -crop "$4x$5+$2+$3" +repage -alpha off "${mark[@]}" \
    -format '%[fx:mean*w*h]\n' info: 2>/dev/null | awk '{n = $1} END {printf "%.0f\n", n}'
}

# first_of_colour FILE X Y W H RRGGBB: prints "X Y" (screen coordinates) of
# the first pixel of the box with the colour.
first_of_colour() {
  convert "$1" -crop "$4x$5+$2+$3" -depth 8 txt:- 2>/dev/null | grep -m1 "#$6" |
    sed -E "s/^([0-9]+),([0-9]+):.*/\1 \2/" | awk -v x="$2" -v y="$3" '{print $1 + x, $2 + y}'
}

# A window's size as "WxH"; whether it is viewable (mapped and not hidden).
size_of() { xwininfo -id "$1" | awk '/^  Width:/ {w=$2} /^  Height:/ {h=$2} END {print w "x" h}'; }
is_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
is_hidden() { ! is_viewable "$1"; }

# choose_menu_entry N: picks entry N (1 = first) of the open popup menu by
# the keyboard, as menu_entry (layout.sh) counts them.
choose_menu_entry() {
  sleep 0.5
  local i
  for i in $(seq "$1"); do xdotool key Down; sleep 0.1; done
  xdotool key Return
  sleep 0.5
}
