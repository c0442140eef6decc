#!/usr/bin/env bash
# F11 on an X server with no window manager (Xvfb): the window covers the screen with the picture
# letterboxed into it, and F11 again puts it back where it was, at its size, with the whole picture.
# What the screen shows is compared with the game's own screenshot of the same still scene.
# Usage: desktop_fullscreen_x11.sh path/to/stackfall
set -euo pipefail
stackfall="$(realpath "$1")"
fail() { echo "desktop_fullscreen_x11: $*" >&2; exit 1; }
for tool in xvfb-run xdotool import compare convert; do
    command -v "$tool" > /dev/null || { echo "desktop_fullscreen_x11: no $tool, skipped"; exit 0; }
done
if SDL_VIDEODRIVER=offscreen "$stackfall" --backend sdl --script /dev/null 2>&1 | grep -q 'no desktop backend'; then
    echo "desktop_fullscreen_x11: built without SDL, skipped"
    exit 0
fi
if [ -z "${STACKFALL_IN_XVFB:-}" ]; then
    STACKFALL_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$stackfall"
fi

work="$(mktemp -d)"
game=
trap '[ -n "$game" ] && kill "$game" 2> /dev/null; rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data"

# A still scene (the options screen: nothing on it moves), as the game draws it: 1080 x 1920.
printf 'call MainMenu.Button_Options\n' > "$work/still.txt"
SDL_VIDEODRIVER=offscreen "$stackfall" --seed 3 --setup "$work/still.txt" --screenshot "$work/canvas.png" --frames 2 \
    2> "$work/err" || fail "no screenshot: $(cat "$work/err")"

"$stackfall" --seed 3 --setup "$work/still.txt" 2> "$work/err" &
game=$!
window="$(xdotool search --sync --name '^Stackfall$' | head -1)"
xdotool windowfocus --sync "$window"

geometry() { xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=' | tr '\n' ' '; }
# Waits (a bound for liveness, not a measure of speed) until the window has the geometry.
wait_for_geometry() {
    for _ in $(seq 100); do
        [ "$(geometry)" = "$1" ] && { sleep 0.3; return 0; }  # and its picture is presented
        sleep 0.05
    done
    fail "the window is at $(geometry), not $1"
}
# How far the region of the screen is from the canvas scaled into it (0 equal, 1 opposite).
distance() {
    local x="$1" y="$2" w="$3" h="$4"
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$work/shown.png"
    convert "$work/canvas.png" -resize "${w}x${h}!" "$work/expected.png"
    local result
    result="$(compare -metric RMSE "$work/shown.png" "$work/expected.png" null: 2>&1)" || true  # 1: they differ
    echo "$result" | sed 's/.*(\(.*\))/\1/'
}
close_enough() { awk -v d="$1" 'BEGIN { exit !(d < 0.04) }'; }
# Waits (a bound for liveness on a loaded machine, not a measure of speed) until the region shows
# the canvas; WHAT says what failed.
wait_for_picture() {
    local what="$1" d=
    shift
    for _ in $(seq 150); do
        d="$(distance "$@")"
        close_enough "$d" && return 0
        sleep 0.2
    done
    fail "$what (distance $d)"
}

sleep 0.3
windowed="$(geometry)"
read -r x y w h <<< "$(echo "$windowed" | sed 's/[A-Z]*=//g')"
wait_for_picture "the window does not show the canvas before F11" "$x" "$y" "$w" "$h"

xdotool key F11
wait_for_geometry "X=0 Y=0 WIDTH=1280 HEIGHT=1024 "
# 1024 / 1920 of the canvas: 576 pixels wide, bars of 352 at the sides.
wait_for_picture "fullscreen does not show the canvas letterboxed" 352 0 576 1024

xdotool key F11
wait_for_geometry "$windowed"
wait_for_picture "back from fullscreen, the window does not show the canvas" "$x" "$y" "$w" "$h"

kill -TERM "$game"
wait "$game" || fail "the game ended with $?: $(cat "$work/err")"
game=
echo "desktop_fullscreen_x11: ok"
