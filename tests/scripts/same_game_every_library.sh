#!/usr/bin/env bash
# A seed is the same game whatever C++ library the game was built with: the build with LLVM's
# library (build/libcxx, the browser build's library; ./test builds it first) prints exactly what
# this build prints, for a played game with clearings and for a game played until the stack is full.
set -euo pipefail
binary="$1"
repo="$(cd "$(dirname "$0")/../.." && pwd)"
other="$repo/build/libcxx/stackfall"
if [ ! -x "$other" ]; then
    echo "no $other (cmake --preset libcxx && cmake --build build/libcxx); nothing to compare"
    exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'call MainMenu.Button_NewGame\nframes 3000\nkey DownArrow down\nframes 3000\nprint tiles\nprint state\n' > "$work/long.txt"
for script in "$repo/docs/scripts/clear-a-row.txt" "$work/long.txt"; do
    for seed in 1 7; do
        "$binary" --headless --seed "$seed" --script "$script" > "$work/this.txt"
        "$other" --headless --seed "$seed" --script "$script" > "$work/other.txt"
        if ! cmp -s "$work/this.txt" "$work/other.txt"; then
            echo "seed $seed, $(basename "$script"): the two builds printed different lines" >&2
            diff "$work/this.txt" "$work/other.txt" | head -5 >&2
            exit 1
        fi
    done
done
echo "same output from both libraries"
