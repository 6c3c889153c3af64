# The places of the program's own controls and its menus' entries, by name,
# as build/linux/layout-dump prints them from the tables the windows are
# built from (run scripts/build first). Needs $top.
#
#   control_rect FORM NAME [WIDTH HEIGHT]    prints "LEFT TOP RIGHT BOTTOM" in
#                                            window coordinates
#   control_centre FORM NAME [WIDTH HEIGHT]  prints "X Y", the control's centre
#                                            in window coordinates
#   control_box FORM NAME [WIDTH HEIGHT]     prints "X Y W H", as count_colour
#                                            and crops take a box
#   menu_entry MENU NAME                     prints the entry's position in its
#                                            menu, counted from 1 (the number
#                                            of Down keys that reach it)
#
# FORM is login or game; WIDTH and HEIGHT are the game window's client size
# (1250 x 700 when not given). MENU is settings or tray.

layout_dump() {
  "$top/build/linux/layout-dump" "$@"
}

control_rect() {
  local form=$1 name=$2 line
  shift 2
  line=$(layout_dump "$@" | awk -v key="$form.$name" '$1 == key {print $2, $3, $4, $5}')
  [ -n "$line" ] || { echo "layout: no control $form.$name" >&2; return 1; }
  echo "$line"
}

# The rectangle's edges go into names of their own: "top" is the checks'
# folder.
control_centre() {
  local l t r b
  read -r l t r b < <(control_rect "$@") || return 1
  echo "$(((l + r) / 2)) $(((t + b) / 2))"
}

control_box() {
  local l t r b
  read -r l t r b < <(control_rect "$@") || return 1
  echo "$l $t $((r - l)) $((b - t))"
}

menu_entry() {
  local position
  position=$(layout_dump | awk -v key="menu.$1.$2" '$1 == key {print $2}')
  [ -n "$position" ] || { echo "layout: no menu entry $1.$2" >&2; return 1; }
  echo "$position"
}
