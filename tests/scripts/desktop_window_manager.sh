#!/usr/bin/env bash
# The desktop game under a window manager (openbox, on Xvfb), with SDL's own choice of renderer, as
# a player with a desktop meets it. The store shows each background notice: it saves the game.
#   - It opens playing, not paused (no save), and the keys play the test position (+700).
#   - Another window taken to the front: the focus lost is the background notice (saved). Back in
#     front, the game has the keys again but stays paused: Down held for two seconds moves nothing
#     (the board saved when the window closes is the one saved at the leaving); F11 makes it
#     fullscreen through the window manager, F11 again puts it back where it was, at its size.
#   - Minimised by the window manager: the background notice (saved).
#   - Closed through the window manager (its close request, WM_DELETE_WINDOW): the game ends well and
#     the game is saved.
# tests/scripts/desktop_background_x11.sh and desktop_fullscreen_x11.sh cover the X server with no
# window manager.
# Usage: desktop_window_manager.sh path/to/stackfall
set -euo pipefail
stackfall="$(realpath "$1")"
fail() { echo "desktop_window_manager: $*" >&2; exit 1; }
for tool in Xvfb xdotool sqlite3 openbox wmctrl display convert; do
    command -v "$tool" > /dev/null || { echo "desktop_window_manager: no $tool, skipped"; exit 0; }
done
if SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$stackfall" --backend sdl --script /dev/null 2>&1 |
    grep -q 'no desktop backend'; then
    echo "desktop_window_manager: built without SDL, skipped"
    exit 0
fi
source "$(dirname "$0")/support/in_xvfb.sh"
in_xvfb 1280x1024x24 "$0" "$stackfall"

work="$(mktemp -d)"
source "$(dirname "$0")/support/desktop_window.sh"
manager=
other=
stop() {
    [ -n "$game" ] && kill "$game" 2> /dev/null
    [ -n "$other" ] && kill "$other" 2> /dev/null
    [ -n "$manager" ] && kill "$manager" 2> /dev/null
    rm -rf "$work"
}
trap stop EXIT
# The sound server test covers SDL's own choice of audio; here no sound is wanted.
export SDL_AUDIODRIVER=dummy

# The window manager with its own defaults (no player's settings), up when it names itself.
mkdir -p "$work/config"
XDG_CONFIG_HOME="$work/config" openbox --sm-disable > "$work/openbox.log" 2>&1 &
manager=$!
for _ in $(seq 1200); do wmctrl -m > /dev/null 2>&1 && break; sleep 0.05; done
wmctrl -m > /dev/null 2>&1 || fail "the window manager did not start: $(cat "$work/openbox.log")"
# Another program's window to go to.
convert -size 200x200 xc:gray "$work/other.png"
display -title Other -geometry +0+0 "$work/other.png" &
other=$!
other_window="$(timeout 60 xdotool search --sync --name '^Other$' | head -1)"
[ -n "$other_window" ] || fail "no other window"

# Focus lost and regained; paused meanwhile; F11 there and back.
start_game
xdotool windowactivate --sync "$window"
expect_playing "at the start"
play_the_position
expect_playing "while playing"
move_figure
before="$(saved)"
xdotool windowactivate --sync "$other_window"
wait_for_leaving_saved "$before" "focus lost"
at_leaving="$(saved)"
xdotool windowactivate --sync "$window"
wait_for_menu "focus lost"
sleep 0.5
xdotool keydown Down; sleep 2; xdotool keyup Down
windowed="$(geometry)"
xdotool key F11
wait_for_geometry "X=0 Y=0 WIDTH=1280 HEIGHT=1024 "
xdotool key F11
wait_for_geometry "$windowed"
wmctrl -i -c "$window"
wait_for_game_end
[ "$(saved)" = "$at_leaving" ] || fail "the game went on after the focus came back: the board changed while paused"

# Minimised.
start_game
xdotool windowactivate --sync "$window"
play_the_position
expect_playing "while playing"
move_figure
before="$(saved)"
xdotool windowminimize --sync "$window"
wait_for_leaving_saved "$before" "minimised"
end_game

# Closed through the window manager.
start_game
xdotool windowactivate --sync "$window"
play_the_position
expect_playing "while playing"
move_figure
before="$(saved)"
wmctrl -i -c "$window"
wait_for_game_end
[ "$(saved)" != "$before" ] || fail "closing did not save the game as it stood"
score="$(saved_score)"
[ "$score" != none ] && [ "$score" -gt 0 ] || fail "closing did not save the game (score $score)"
echo "desktop_window_manager: ok (the game saved with the score $score when closed)"
