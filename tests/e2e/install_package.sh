#!/usr/bin/env bash
# The game as players install it: cmake --install into a scratch root puts the executable, assets,
# desktop entry, icons and AppStream data in place; the .deb declares its dependencies, holds the same
# files and passes lintian without an error; the installed game starts from its desktop entry's Exec
# line, finds its assets in share/tavorinex and shows the main menu in a window titled "Tavorinex"; the
# close button during a game leaves the saved puzzle in $XDG_DATA_HOME/tavorinex and nothing beside the
# executable.
. "$(dirname "$0")/common.bash"

root="$WORK/root"
DESTDIR="$root" cmake --install "$BUILD" --prefix /usr >"$WORK/install.log" || fail "cmake --install failed"
for f in bin/tavorinex share/tavorinex/base_font_mask.bmp share/tavorinex/cats.bmp share/tavorinex/click.wav \
    share/applications/tavorinex.desktop share/metainfo/tavorinex.metainfo.xml \
    share/icons/hicolor/32x32/apps/tavorinex.png share/icons/hicolor/64x64/apps/tavorinex.png \
    share/icons/hicolor/128x128/apps/tavorinex.png share/icons/hicolor/256x256/apps/tavorinex.png \
    share/doc/tavorinex/copyright; do
    [ -f "$root/usr/$f" ] || fail "cmake --install did not install usr/$f"
done
grep -qx 'StartupWMClass=tavorinex' "$root/usr/share/applications/tavorinex.desktop" ||
    fail "the desktop entry does not name the window class"

# The package, built from the same installation rules.
command -v lintian >/dev/null || fail "lintian is not installed"
(cd "$WORK" && cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/package" >"$WORK/cpack.log" 2>&1) ||
    { cat "$WORK/cpack.log"; fail "cpack -G DEB failed"; }
deb=$(ls "$WORK"/package/tavorinex_*.deb) || fail "cpack made no .deb"
depends=$(dpkg-deb --field "$deb" Depends)
for p in libsdl2-2.0-0 libjpeg62-turbo libpng16-16 libc6 libstdc++6; do
    echo "$depends" | grep -q "$p" || fail "the package does not depend on $p: $depends"
done
contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
(cd "$root" && find . -type f | sort) >"$WORK/installed.txt"
echo "$contents" | grep -v '/$' | sort >"$WORK/packaged.txt"
diff "$WORK/installed.txt" "$WORK/packaged.txt" || fail "the package does not hold what cmake --install installs"
lintian --no-tag-display-limit "$deb" >"$WORK/lintian.log" 2>&1
grep '^E:' "$WORK/lintian.log" && fail "lintian reports errors"

# The installed game, started as the desktop starts it.
start_xvfb
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/tavorinex.desktop")
read -ra exec_words <<<"$exec_line"
mkdir -p "$WORK/home"
GAME_LOG="$WORK/game.log"
env PATH="$root/usr/bin:$PATH" HOME="$WORK/home" XDG_DATA_HOME="$WORK/xdg" "${exec_words[@]}" >"$GAME_LOG" 2>&1 &
GAME=$!
wait_game_window
xdotool key --window "$WINDOW" space
wait_state 1
# The menus' background colour, and the title picture read from share/tavorinex.
is_background() {
    read -r r g b <<<"$(pixel "$1" "$2")"
    [ "$r" -ge 8 ] && [ "$r" -le 24 ] && [ "$g" -ge 24 ] && [ "$g" -le 40 ] && [ "$b" -ge 130 ] && [ "$b" -le 150 ]
}
wait_for 20 "the installed game to show the menu's background" is_background 5 15
[ "$(pixel 160 20)" != "$(pixel 5 15)" ] || fail "the installed game shows no title picture: its assets were not found"

kill -TERM "$GAME"
wait "$GAME" || fail "the game exited $? on SIGTERM"
GAME=

# Started again with an empty data folder: a game, then the window's close button.
GAME_LOG="$WORK/close.log"
env PATH="$root/usr/bin:$PATH" HOME="$WORK/home" XDG_DATA_HOME="$WORK/xdg-close" "${exec_words[@]}" >"$GAME_LOG" 2>&1 &
GAME=$!
wait_game_window
xdotool key --window "$WINDOW" space
wait_state 1
wait_for 20 "the menu's background" is_background 5 15
menu_colour=$(pixel 200 100)
shows_game() { [ "$(pixel 200 100)" != "$menu_colour" ]; }
tap 40 165
wait_state 5
wait_for 20 "Play to open the game screen" shows_game
[ -e "$WORK/xdg-close/tavorinex/puzzle_game" ] && fail "the puzzle was saved before the game ended"
"$BUILD/tests/close_window" "$WINDOW" || fail "the close request was not sent"
wait_for 20 "the game to end after the close button" game_ended
[ "$GAME_STATUS" = 0 ] || fail "the game exited $GAME_STATUS after the close button"
[ -s "$WORK/xdg-close/tavorinex/puzzle_game" ] ||
    fail "no saved game in XDG_DATA_HOME/tavorinex after the close button: $(ls -R "$WORK/xdg-close" 2>&1)"
# More than the 4-byte record of a completed puzzle: the puzzle itself, not overwritten by a second close.
[ "$(stat -c %s "$WORK/xdg-close/tavorinex/puzzle_game")" -gt 4 ] || fail "the saved game is an empty record"
[ "$(ls "$root/usr/bin")" = tavorinex ] || fail "the game wrote beside its executable: $(ls "$root/usr/bin")"
echo "install and package: ok"
