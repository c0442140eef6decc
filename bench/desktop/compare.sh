#!/bin/bash
# Runs the reference window (clear and present at 30 fps, nothing else) and the desktop game side by
# side under Xvfb, each alone for the same time, and prints CPU seconds, peak memory and time to the
# first frame, with the game's ratios to the reference. Software renderer with framebuffer
# acceleration off (SDL's GL path runs on a software GL here and would measure that instead).
#
#   bench/desktop/compare.sh [BUILD_DIR] [SECONDS]     (default build/release, 20 s)
#
# The game runs twice: during play (a new game started by --setup, no input: the figure falls and
# lands) and in the main menu, where it starts.
set -euo pipefail

build=${1:-build/release}
seconds=${2:-20}
game="$build/stackfall"
reference="$build/stackfall_reference"
for binary in "$game" "$reference"; do
    [[ -x $binary ]] || { echo "compare.sh: no $binary (cmake --preset release && cmake --build build/release)" >&2; exit 2; }
done
command -v xvfb-run > /dev/null || { echo "compare.sh: needs xvfb-run (apt-get install xvfb xauth)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ticks=$(getconf CLK_TCK)

# measure NAME COMMAND...: prints "NAME CPU_SECONDS PEAK_MB FIRST_FRAME_MS"
measure() {
    local name=$1
    shift
    local log="$work/$name.log"
    XDG_DATA_HOME="$work/data" SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy \
        STACKFALL_REPORT_FIRST_FRAME=1 \
        xvfb-run -a -s "-screen 0 1080x1920x24" bash -c '
            "$@" 2> "'"$log"'" &
            pid=$!
            sleep '"$seconds"'
            read -r -a stat < /proc/$pid/stat
            peak=$(awk "/^VmHWM:/ { print \$2 }" /proc/$pid/status)
            kill $pid
            wait $pid || true
            echo "${stat[13]} ${stat[14]} $peak" > "'"$work/$name.proc"'"
        ' _ "$@"
    local utime stime peak first
    read -r utime stime peak < "$work/$name.proc"
    first=$(awk '/^first-frame-ms/ { print $2; exit }' "$log")
    awk -v n="$name" -v u="$utime" -v s="$stime" -v t="$ticks" -v p="$peak" -v f="${first:-nan}" \
        'BEGIN { printf "%s %.2f %.1f %s\n", n, (u + s) / t, p / 1024, f }'
}

printf 'call MainMenu.Button_NewGame\n' > "$work/new-game.txt"
results="$work/results"
measure reference "$reference" >> "$results"
measure play "$game" --setup "$work/new-game.txt" >> "$results"
measure menu "$game" >> "$results"

awk -v secs="$seconds" '
    { name[NR] = $1; cpu[NR] = $2; mem[NR] = $3; first[NR] = $4 }
    END {
        printf "%d s each under Xvfb, software renderer, 30 fps cap\n", secs
        printf "%-10s %10s %12s %16s %10s %10s %12s\n", "run", "cpu s", "peak MB", "first frame ms", "cpu x", "mem x", "first x"
        for (i = 1; i <= NR; ++i) {
            printf "%-10s %10.2f %12.1f %16.1f", name[i], cpu[i], mem[i], first[i]
            if (i == 1) { printf "\n"; continue }
            printf " %10.2f %10.2f %12.2f\n", cpu[i] / (cpu[1] > 0 ? cpu[1] : 0.01), mem[i] / mem[1], first[i] / first[1]
        }
        print "aim: cpu x <= 1.5, mem x <= 2.5, first x <= 2"
    }' "$results"
