#!/usr/bin/env bash
# Input to picture on the desktop (docs/performance.md, "Input to picture"): each build's
# stackfall_input_bench (bench/desktop/input.cpp) in a fresh Xvfb, one after the other in rounds,
# with the software renderer as bench/desktop/compare.sh runs the game.
# usage: bench/desktop/input.sh [EVENTS] [ROUNDS] [NAME=BUILD_DIR...]   (default 40 events, 3 rounds, after=build/release)
set -euo pipefail
cd "$(dirname "$0")/../.."
events="${1:-40}"
rounds="${2:-3}"
shift $(($# < 2 ? $# : 2))
builds=("$@")
[ ${#builds[@]} -gt 0 ] || builds=(after=build/release)
command -v xvfb-run > /dev/null || { echo "input.sh: needs xvfb-run (apt-get install xvfb)" >&2; exit 2; }
echo "$events touches and $events keys per run, $rounds rounds, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
for ((round = 1; round <= rounds; ++round)); do
    for build in "${builds[@]}"; do
        name="${build%%=*}"
        dir="${build#*=}"
        echo "round $round, $name ($dir):"
        SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy \
            xvfb-run -a -s "-screen 0 1080x1920x24 -nolisten tcp" "$dir/stackfall_input_bench" "$events" | sed 's/^/  /'
    done
done
