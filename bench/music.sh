#!/usr/bin/env bash
# The music's synthesis, before and after: bench/music/render_tracks.cpp built against the music's code of
# a git revision (BASE, default where this branch left main) and of the working tree, with the release build's flags, and run in
# turn, round after round, on the same machine at the same time. Prints, for each build, the CPU (and
# wall) milliseconds per second of audio, min and median over the rounds, the ratio after / before
# within each round, and the samples' hash (the same hash: the same music). With em++ and node there,
# the browser's builds too, run in node: BASE at -Oz (as the browser build had it) and at -O3, the
# working tree at -Oz and at -O3 (as the browser build has it now); node has no CPU clock for a program,
# so there the figure is the wall time of the rendering. With valgrind there, the instructions per second of audio of the
# native builds over the first 4 s of each track (exact, whatever the load).
#   bench/music.sh [ROUNDS] [BASE] [RATE]      (default 9 rounds, the merge base with main, 48000 Hz)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-9}"
base="${2:-$(git merge-base main HEAD)}"
rate="${3:-48000}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/before"
git archive "$base" src/content | tar -x -C "$work/before"
sources=(MusicStream.cpp MusicScore.cpp Synth.cpp)

# build NAME TREE COMPILER FLAGS...: the driver against TREE's music code.
build() {
    local name="$1" tree="$2" compiler="$3"
    shift 3
    mkdir -p "$work/$name"
    cmake -DSCORE_DIR="$tree/src/content/music" -DOUTPUT="$work/$name/MusicScores.cpp" \
          -P "$tree/src/content/music/embed_scores.cmake"
    local files=()
    for source in "${sources[@]}"; do files+=("$tree/src/content/$source"); done
    local output="$work/$name/render"
    [ "$compiler" = em++ ] && output="$work/$name/render.js"
    NODE_PATH=/usr/share/nodejs "$compiler" -std=c++20 "$@" -I"$tree/src" "${files[@]}" "$work/$name/MusicScores.cpp" \
        bench/music/render_tracks.cpp -o "$output"
}

# The native release build's flags (CMakePresets.json "release", and what CMakeLists.txt adds for the music).
native=(-O3 -DNDEBUG -ffp-contract=off)
build before "$work/before" g++ "${native[@]}"
build after "$PWD" g++ "${native[@]}"
names=(before after)
if command -v em++ > /dev/null && command -v node > /dev/null; then
    build web_before "$work/before" em++ -Oz -DNDEBUG -ffp-contract=off
    build web_before_O3 "$work/before" em++ -O3 -finline-functions -DNDEBUG -ffp-contract=off
    # The working tree as the browser build compiles it: without run-time type information or exceptions.
    build web_after_Oz "$PWD" em++ -Oz -DNDEBUG -ffp-contract=off -fno-rtti -fno-exceptions
    build web_after "$PWD" em++ -O3 -finline-functions -DNDEBUG -ffp-contract=off -fno-rtti -fno-exceptions
    names+=(web_before web_before_O3 web_after_Oz web_after)
fi

run() {
    case "$1" in
        web_*) node --no-experimental-fetch "$work/$1/render.js" "$rate" ;;
        *) "$work/$1/render" "$rate" ;;
    esac
}
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg); $rounds rounds at $rate Hz, every track whole; before: $base ($(git rev-parse --short "$base")), after: the working tree"
for ((round = 0; round < rounds; round++)); do
    for name in "${names[@]}"; do
        echo "$name $(run "$name")" >> "$work/lines"
    done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$work/lines" <<'REPORT'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    parts = line.split()
    fields = dict(zip(parts[1::2], parts[2::2]))
    rows.setdefault(parts[0], []).append(fields)
def figures(name, key):
    return [float(r[key]) for r in rows[name]]
print(f"{'build':14} {'CPU ms per s of audio (min / median)':38} {'wall ms per s (min / median)':30} hash")
for name, runs in rows.items():
    cpu, wall = figures(name, "cpu_ms_per_audio_s"), figures(name, "wall_ms_per_audio_s")
    hashes = sorted({r["hash"] for r in runs})
    print(f"{name:14} {min(cpu):8.3f} / {statistics.median(cpu):<27.3f} {min(wall):8.3f} / {statistics.median(wall):<19.3f} {' '.join(hashes)}")
for after, before in (("after", "before"), ("web_after", "web_before"), ("web_before_O3", "web_before"),
                      ("web_after", "web_before_O3"), ("web_after", "web_after_Oz")):
    if after in rows and before in rows:
        for key, label in (("cpu_ms_per_audio_s", "CPU"), ("wall_ms_per_audio_s", "wall")):
            ratios = [a / b for a, b in zip(figures(after, key), figures(before, key))]
            print(f"{after} / {before}, {label}, same round: {min(ratios):.3f} / {statistics.median(ratios):.3f}")
REPORT

if command -v valgrind > /dev/null; then
    for name in before after; do
        valgrind --tool=callgrind --callgrind-out-file="$work/$name.out" "$work/$name/render" "$rate" 4 \
            > /dev/null 2> "$work/$name.err"
        collected=$(sed -n 's/^==[0-9]*== Collected : //p' "$work/$name.err")
        echo "$name: $((collected / 48)) instructions per second of audio (the first 4 s of each track, callgrind)"
    done
fi
