#!/usr/bin/env bash
# Plays the desktop game for real under Xvfb with xdotool and saves what the window showed:
# the test position with its well, the straight line turned upright (E), moved right twice and
# dropped (Down held): three rows go with their explosions (one of the 3-drop pictures), the
# blocks above settle, +700.
#
#   tools/xvfb-play.sh [BUILD_DIR] [OUT_DIR]     (default build/release, /tmp/stackfall-play)
#
# Needs xvfb, xauth, xdotool and imagemagick. A look for people, not a test: the pauses between
# keys are real time.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
out=${2:-/tmp/stackfall-play}
mkdir -p "$out"

if [ -z "${STACKFALL_IN_XVFB:-}" ]; then
    STACKFALL_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1080x1920x24" "$0" "$build" "$out"
fi

export SDL_AUDIODRIVER=dummy
"$build/stackfall" --setup docs/scripts/test-position.txt --prefs "$out/preferences.db" &
game=$!
trap 'kill $game 2>/dev/null || true' EXIT
sleep 1.5
window=$(xdotool search --sync --name Stackfall | head -1)
xdotool windowfocus --sync "$window"
shot() { import -window "$window" "$out/$1.png"; }

shot 1-start
xdotool key e; sleep 0.15
xdotool key Right; sleep 0.15
xdotool key Right; sleep 0.15
shot 2-turned-and-moved
# One row per two frames of 1/30 s: about 1.3 s to the bottom; a picture every 0.1 s around then.
xdotool keydown Down; sleep 0.9
for i in 1 2 3 4 5 6 7; do shot "3-drop-$i"; sleep 0.1; done
xdotool keyup Down
sleep 1.5
shot 4-settled
echo "screenshots in $out"
