#!/usr/bin/env bash
# The desktop game started as README says, `xvfb-run ./run --setup docs/scripts/test-position.txt`:
# an X server with no window manager, SDL's own choice of renderer (OpenGL on Mesa here, which makes
# SDL recreate the window: hidden about 120 ms after the start) and no focus until the player gives
# it. It opens playing, not paused: no background notice (no save) at the start; the keys play the
# position (+700). Only the player's leaving is the background notice: the window unmapped after it
# was seen saves the game; shown again, the game goes on, and SIGTERM ends it well.
# Usage: desktop_background_x11.sh path/to/stackfall
set -euo pipefail
stackfall="$(realpath "$1")"
fail() { echo "desktop_background_x11: $*" >&2; exit 1; }
for tool in Xvfb xdotool sqlite3; do
    command -v "$tool" > /dev/null || { echo "desktop_background_x11: no $tool, skipped"; exit 0; }
done
if SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$stackfall" --backend sdl --script /dev/null 2>&1 |
    grep -q 'no desktop backend'; then
    echo "desktop_background_x11: built without SDL, skipped"
    exit 0
fi
source "$(dirname "$0")/support/in_xvfb.sh"
in_xvfb 1080x1920x24 "$0" "$stackfall"

work="$(mktemp -d)"
source "$(dirname "$0")/support/desktop_window.sh"
trap '[ -n "$game" ] && kill "$game" 2> /dev/null; rm -rf "$work"' EXIT
# The sound server test covers SDL's own choice of audio; here no sound is wanted.
export SDL_AUDIODRIVER=dummy

start_game
expect_playing "at the start"
xdotool windowfocus --sync "$window"
play_the_position
expect_playing "while playing"
wait_for_saved_score "the position played"
move_figure
before="$(saved)"
xdotool windowunmap --sync "$window"
wait_for_leaving_saved "$before" "the window unmapped"
score="$(saved_score)"
xdotool windowmap --sync "$window"
wait_for_menu "the window unmapped"
end_game
echo "desktop_background_x11: ok (saved at the unmapping with the score $score)"
