#!/usr/bin/env bash
# Instruction counts of the headless game under callgrind: repeatable to the instruction on a busy
# machine, where times are not (docs/performance.md). For each board, the start-up (a run of an
# empty script) and, from the difference with longer runs, the instructions of a frame of fast fall
# (the figure steps every second frame), of a frame in the settling after a clearing, and of one
# `print state`.
#   bench/instructions.sh [BINARY]      (default build/release/stackfall, built first)
set -euo pipefail
cd "$(dirname "$0")/.."
binary="${1:-}"
if [ -z "$binary" ]; then
    cmake --preset release > /dev/null
    cmake --build build/release -j "$(nproc)" --target stackfall > /dev/null
    binary=build/release/stackfall
fi
command -v valgrind > /dev/null || { echo "instructions: valgrind is needed (apt-get install valgrind)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# instructions BOARD SCRIPT_TEXT: the instructions the whole run executed.
instructions() {
    printf '%s' "$2" > "$work/script.txt"
    valgrind --tool=callgrind --callgrind-out-file="$work/out" "$binary" --headless --board "$1" \
        --script "$work/script.txt" > /dev/null 2> "$work/err"
    sed -n 's/^==[0-9]*== Collected : //p' "$work/err"
}

frames=2000
for board in 10x20 20x40 40x80 80x160; do
    rows="${board#*x}"
    columns="${board%x*}"
    start=$(instructions "$board" "")
    game=$'call MainMenu.Button_NewGame\nkey S down\nframes 100\n'
    base=$(instructions "$board" "$game")
    fall=$(instructions "$board" "$game"$'frames '"$frames"$'\n')
    printed=$(instructions "$board" "$game$(printf 'print state\n%.0s' $(seq 100))")
    # A clearing: the bottom row full but for the middle, where the first figure lands; the frames
    # after it (the settling's steps) against as many frames of a game with no clearing.
    fill=""
    for ((x = 0; x < columns; x++)); do
        if [ "$x" -lt $((columns / 2 - 2)) ] || [ "$x" -ge $((columns / 2 + 2)) ]; then fill+="set field $x $((rows - 1)) 13"$'\n'; fi
    done
    clear=$'set nextFigureNumber 3\ncall MainMenu.Button_NewGame\n'"$fill"$'key S down\nframes '"$((2 * rows + 4))"$'\nkey S up\n'
    cleared=$(instructions "$board" "$clear")
    settled=$(instructions "$board" "$clear"$'frames 30\n')
    echo "$board: start-up $start; a fast-fall frame $(( (fall - base) / frames )); a settling frame" \
         "$(( (settled - cleared) / 30 )); print state $(( (printed - base) / 100 )) instructions" | tee -a "$work/lines"
done
# The exponent of each cost against the cells: the least-squares slope of log cost against log cells.
python3 - "$work/lines" <<'SLOPE'
import math, re, sys
rows = [re.findall(r"\d+", line) for line in open(sys.argv[1])]
cells = [int(r[0]) * int(r[1]) for r in rows]
def slope(values):
    xs, ys = [math.log(c) for c in cells], [math.log(v) for v in values]
    mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
    return sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sum((x - mx) ** 2 for x in xs)
for index, name in ((3, "a fast-fall frame"), (4, "a settling frame"), (5, "print state")):
    print(f"exponent of {name} against the cells: {slope([int(r[index]) for r in rows]):.2f}")
SLOPE
