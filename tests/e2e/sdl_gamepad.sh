#!/usr/bin/env bash
# Gamepads in the real window under Xvfb: SDL's virtual joystick, plugged in while the game runs and
# worked through the game's test pad (TAVORINEX_TEST_PAD names a file of commands), sends its events
# through SDL as a real pad does. In a deal with turned pieces, X turns the piece held by the mouse (four
# turns bring the frame back), and Y, A and the d-pad move the game's cursor to a piece, pick it up and
# carry it; on the help screen the d-pad scrolls the text, repeating while held, and A
# works the highlighted Back; unplugged, the controller gives way to a plain joystick whose hat and
# first four buttons do the same.
. "$(dirname "$0")/common.bash"

code=9ZW3EFQYUPAE  # picture 2, classic pieces, 5 x 5, turned

# The top piece of the deal, at its centre, as a landscape point.
printf 'frames 2\nboard\n' >"$WORK/deal.txt"
replay deal "$WORK/deal.txt" --home "$(make_home deal)" --deal "$code" || fail "the deal run exited $?"
top=$(awk '/^order /{ print $NF }' "$WORK/deal.log")
read -r x y < <(awk -v p="$top" '$1 == "piece" && $2 == p { print int($21), int($22) }' "$WORK/deal.log")
[ -n "$y" ] || fail "no board in the deal run"
pieceX=$((319 - y))
pieceY=$x

: >"$WORK/pad"
pad() { printf '%s\n' "$@" >>"$WORK/pad"; }
# A button pressed and let go; SDL's numbers: 0 A, 1 B, 2 X, 12 d-pad down.
press() { pad "button $1 1" "button $1 0"; }
# How many times the game has logged a line.
count() { grep -cx "$1" "$GAME_LOG" || true; }
logged() { [ "$(count "$1")" -ge "$2" ]; }

# The window dumped twice alike, kept in $1.
still_window() {
    dump_window "$1.next"
    cmp -s "$1.next" "$1" && return 0
    mv "$1.next" "$1"
    return 1
}
differs_from() { dump_window "$WORK/now.xwd" && ! cmp -s "$WORK/now.xwd" "$1"; }
matches() { dump_window "$WORK/now.xwd" && cmp -s "$WORK/now.xwd" "$1"; }

# bash -c runs the game (its $0, put last by start_game_in_xvfb) with the deal.
# shellcheck disable=SC2016
start_game_in_xvfb env TAVORINEX_TEST_PAD="$WORK/pad" bash -c 'exec "$0" --deal '"$code"
wait_state 5
pad "attach controller"
wait_for 30 "the controller" grep -q "^pad added controller Tavorinex test controller$" "$GAME_LOG"

# X turns the held piece a quarter at each press.
xdotool mousemove --window "$WINDOW" $((pieceX * SCALE + SCALE / 2)) $((pieceY * SCALE + SCALE / 2)) mousedown 1
: >"$WORK/held.xwd"
wait_for 30 "a still frame with the piece held" still_window "$WORK/held.xwd"
press 2
wait_for 30 "X to send the turn" logged "pad key 65536" 1
wait_for 30 "the piece to turn" differs_from "$WORK/held.xwd"
press 2
press 2
press 2
wait_for 30 "three more turns" logged "pad key 65536" 4
wait_for 30 "the piece to come round" matches "$WORK/held.xwd"
xdotool mouseup 1

# The game's cursor by the pad: Y jumps it to a loose piece, A picks that piece up, the held d-pad carries
# it (far more of the window changes than the hand alone covers), A drops it.
: >"$WORK/dropped.xwd"
wait_for 30 "a still frame after the mouse's drop" still_window "$WORK/dropped.xwd"
press 3
wait_for 30 "Y to send Tab" logged "pad key 9" 1
press 0
wait_for 30 "A to send the activate key" logged "pad key 65537" 1
: >"$WORK/picked.xwd"
wait_for 30 "a still frame with the piece picked up" still_window "$WORK/picked.xwd"
pad "button 14 1"
wait_for 30 "the d-pad to repeat" logged "pad key 39 repeat" 8
pad "button 14 0"
: >"$WORK/carried.xwd"
wait_for 30 "a still frame with the piece carried" still_window "$WORK/carried.xwd"
changed=$(cmp -l "$WORK/picked.xwd" "$WORK/carried.xwd" | wc -l)
[ "$changed" -gt 20000 ] || fail "the d-pad changed only $changed bytes of the window: the piece did not go with the cursor"
press 0
wait_for 30 "A to drop the piece" logged "pad key 65537" 2

# To the main menu through the game menu, then the help.
: >"$WORK/game.xwd"
wait_for 30 "a still frame after the drop" still_window "$WORK/game.xwd"
tap 314 5
wait_for 30 "the game menu" differs_from "$WORK/game.xwd"
tap 309 56
wait_state 1
tap 175 131
wait_state 6
: >"$WORK/help.xwd"
wait_for 30 "the help screen" still_window "$WORK/help.xwd"
pad "button 12 1"
wait_for 30 "the d-pad to repeat" logged "pad key 40 repeat" 1
pad "button 12 0"
wait_for 30 "the help text to scroll" differs_from "$WORK/help.xwd"
# The first key showed the highlight on Back: A works it.
press 0
wait_state 1
logged "pad key 65537" 1 || fail "A sent no activate key"

# Unplugged; a plain joystick takes its place.
pad "detach"
wait_for 30 "the controller to go" grep -q "^pad removed$" "$GAME_LOG"
pad "attach joystick"
wait_for 30 "the joystick" grep -q "^pad added joystick Tavorinex test joystick$" "$GAME_LOG"
tap 175 131
wait_state 6
pad "hat 4" "hat 0"
wait_for 30 "the hat to send down" logged "pad key 40" 2
press 1
wait_state 1
! grep -q "test pad cannot" "$GAME_LOG" || fail "$(grep "test pad cannot" "$GAME_LOG")"
echo "gamepad: ok"
