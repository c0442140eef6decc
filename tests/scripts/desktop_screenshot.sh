#!/usr/bin/env bash
# The desktop backend from the command line, with SDL's offscreen video driver: a screenshot of a
# new game, the preference file in the user's data folder, the script driver giving the same
# answers as without a window, a clear message when there is no display, and a silent game when
# there is no audio device.
# Usage: desktop_screenshot.sh path/to/stackfall
set -euo pipefail
stackfall="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "desktop_screenshot: $*" >&2; exit 1; }

if ! "$stackfall" --help | grep -q -- '--screenshot'; then fail "no --screenshot in the usage"; fi
export XDG_DATA_HOME="$work/data"
offscreen=(env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy)

# Probe: a build without the desktop backend says so and runs headless; nothing to test then.
if "${offscreen[@]}" "$stackfall" --backend sdl --script /dev/null 2>&1 | grep -q 'no desktop backend'; then
    echo "desktop_screenshot: built without SDL, skipped"
    exit 0
fi

# A screenshot after 10 frames of a new game: a 1080 x 1920 PNG that a real decoder reads.
"${offscreen[@]}" "$stackfall" --screenshot "$work/shot.png" --frames 10 2> "$work/shot.err" ||
    fail "the screenshot run failed: $(cat "$work/shot.err")"
if command -v identify > /dev/null; then
    size="$(identify -format '%w %h' "$work/shot.png")" || fail "identify cannot read the screenshot"
    [ "$size" = "1080 1920" ] || fail "the screenshot is $size, not 1080 1920"
    colours="$(identify -format '%k' "$work/shot.png")"
    [ "$colours" -gt 100 ] || fail "the screenshot has only $colours colours: nothing drawn?"
else
    head -c 8 "$work/shot.png" | od -An -tx1 | grep -q '89 50 4e 47 0d 0a 1a 0a' || fail "not a PNG"
fi

# The preferences live in the user's data folder: the first start wrote its defaults there.
prefs="$XDG_DATA_HOME/Stackfall/stackfall/preferences.db"
[ "$(sqlite3 "$prefs" "SELECT value FROM preferences WHERE key = 'isGameProcess'" 2> /dev/null)" = 0 ] ||
    fail "no isGameProcess 0 in $prefs"

# The same script on both backends prints the same, and the desktop one also writes its screenshot.
cat > "$work/script.txt" << SCRIPT
call MainMenu.Button_NewGame
frames 45
key LeftArrow down
frames 3
key LeftArrow up
frames 20
print field
screenshot $work/scripted.png
print state
SCRIPT
grep -v '^screenshot' "$work/script.txt" > "$work/headless.txt"
"$stackfall" --headless --seed 5 --script "$work/headless.txt" > "$work/headless.out" 2> "$work/headless.err" ||
    fail "the headless run failed: $(cat "$work/headless.err")"
XDG_DATA_HOME="$work/fresh" "${offscreen[@]}" "$stackfall" --backend sdl --seed 5 --script "$work/script.txt" \
    > "$work/sdl.out" 2> "$work/sdl.err" ||
    fail "the desktop script run failed: $(cat "$work/sdl.err")"
diff "$work/headless.out" "$work/sdl.out" > "$work/diff" || fail "the backends disagree: $(cat "$work/diff")"
[ -s "$work/scripted.png" ] || fail "the script's screenshot was not written"

# No display at all: a clear message and exit code 1, not a crash.
set +e
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$stackfall" > /dev/null 2> "$work/nodisplay.err"
status=$?
set -e
[ $status -eq 1 ] || fail "with no display the exit code was $status: $(cat "$work/nodisplay.err")"
grep -q 'no display found' "$work/nodisplay.err" || fail "no clear message without a display: $(cat "$work/nodisplay.err")"

# No audio device: the game runs silent, says so in one line of its own (not the sound libraries'
# lines) and closes cleanly (SIGTERM closes the window). ALSA is given an empty configuration and
# the sound servers are pointed nowhere, so there is no device on any machine.
: > "$work/empty-alsa.conf"
nowhere=(ALSA_CONFIG_PATH="$work/empty-alsa.conf" PULSE_SERVER=unix:/nonexistent PIPEWIRE_REMOTE=/nonexistent)
for driver in default alsa pulseaudio no-such-driver; do
    chosen=(-u SDL_AUDIODRIVER)
    [ "$driver" = default ] || chosen=(SDL_AUDIODRIVER="$driver")
    env "${chosen[@]}" "${nowhere[@]}" SDL_VIDEODRIVER=offscreen "$stackfall" > /dev/null 2> "$work/silent.err" &
    game=$!
    for _ in $(seq 1200); do  # until the audio device has been looked for
        grep -q 'no audio device' "$work/silent.err" && break
        sleep 0.05
    done
    kill -TERM "$game"
    wait "$game" || fail "$driver: the silent run ended with $?: $(cat "$work/silent.err")"
    # (Where OpenGL is drawn in software the window's renderer is said too, on a line of its own.)
    grep -v "^stackfall: drawing with SDL's software renderer: " "$work/silent.err" > "$work/silent.rest" || true
    [ "$(wc -l < "$work/silent.rest")" -eq 1 ] &&
        grep -q '^stackfall: no audio device (.*); running silent$' "$work/silent.rest" ||
        fail "$driver: not our one line about the audio device on standard error: $(cat "$work/silent.err")"
done
echo "desktop_screenshot: ok"
