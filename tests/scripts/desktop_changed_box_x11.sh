#!/usr/bin/env bash
# What the screen shows after many frames in which only what changed was drawn and sent to the X
# server (the moving title, then play) is, pixel for pixel, what it shows once the same still
# scene is drawn and presented whole. With SDL's defaults (on Xvfb its software renderer, which
# draws only the changed box; another renderer draws whole frames and passes as well).
# Usage: desktop_changed_box_x11.sh path/to/stackfall
set -euo pipefail
stackfall="$(realpath "$1")"
fail() { echo "desktop_changed_box_x11: $*" >&2; exit 1; }
for tool in Xvfb xdotool import convert; do
    command -v "$tool" > /dev/null || { echo "desktop_changed_box_x11: no $tool, skipped"; exit 0; }
done
if SDL_VIDEODRIVER=offscreen "$stackfall" --backend sdl --script /dev/null 2>&1 | grep -q 'no desktop backend'; then
    echo "desktop_changed_box_x11: built without SDL, skipped"
    exit 0
fi
source "$(dirname "$0")/support/in_xvfb.sh"
in_xvfb 1080x1920x24 "$0" "$stackfall"

work="$(mktemp -d)"
game=
trap '[ -n "$game" ] && kill "$game" 2> /dev/null; rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data"

mkfifo "$work/commands"
"$stackfall" --backend sdl --script "$work/commands" > "$work/out" 2> "$work/err" &
game=$!
exec 3> "$work/commands"
window="$(xdotool search --sync --name '^Stackfall$' | head -1)"

marks=0
# Sends the commands and waits (a bound for liveness, not a measure of speed) until they have run.
run() {
    printf '%s\n' "$@" 'print pref isMusic' >&3
    marks=$((marks + 1))
    for _ in $(seq 300); do
        [ "$(grep -c 'isMusic' "$work/out" || true)" -ge "$marks" ] && return 0
        kill -0 "$game" 2> /dev/null || fail "the game ended: $(cat "$work/err")"
        sleep 0.1
    done
    fail "the commands '$*' did not finish"
}
# The window's part of the screen, as raw RGB.
shown() {
    local x y w h
    read -r x y w h <<< "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=' |
        sed 's/[A-Z]*=//' | tr '\n' ' ')"
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$work/$1.png"
    convert "$work/$1.png" -depth 8 "rgb:$work/$1.rgb"
}
# The screen after the frames run so far, then after the same scene drawn whole: a screenshot
# makes the next frame draw the whole window, and a frame of no time changes nothing in the scene
# (the two screenshots around it are the same).
compare_after() {
    shown "$1-changes"
    run "screenshot $work/$1-before.png" 'frames 1 0' "screenshot $work/$1-after.png"
    cmp -s "$work/$1-before.png" "$work/$1-after.png" || fail "$1: a frame of no time changed the scene"
    shown "$1-whole"
    cmp -s "$work/$1-changes.rgb" "$work/$1-whole.rgb" ||
        fail "$1: the screen after the changed boxes differs from the whole frame ($(cmp "$work/$1-changes.rgb" "$work/$1-whole.rgb" || true))"
}

run 'frames 100'
compare_after menu
run 'call MainMenu.Button_NewGame' 'frames 30' 'key LeftArrow down' 'frames 3' 'key LeftArrow up' 'frames 90'
compare_after play

exec 3>&-
wait "$game" || fail "the game ended with $?: $(cat "$work/err")"
game=
echo "desktop_changed_box_x11: ok"
