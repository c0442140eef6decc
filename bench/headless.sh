#!/usr/bin/env bash
# The headless game's speed, in one command (docs/performance.md):
#   bench/headless.sh [REPEATS]          (default 5; every figure is the min and the median of them)
# 1. Google Benchmark (bench/HeadlessBench.cpp): whole games played by a bot, with frames per second
#    and the nanoseconds of a frame in play, in the settling after a clearing and in the menu; the
#    cost of `print state`; the scene's start on each board.
# 2. Growth with the board, on the real program: `stackfall --headless --board WxH` on 10x20 to
#    80x160, its start-up time and the cost of a frame of play (the same scripted play on every
#    board, less the start-up), and the exponent of the frame cost against the cell count (the
#    least-squares slope of log cost against log cells).
set -euo pipefail
cd "$(dirname "$0")/.."
repeats="${1:-5}"
cmake --preset release > /dev/null
cmake --build build/release -j "$(nproc)" --target stackfall stackfall_bench > /dev/null

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), load $(cut -d' ' -f1-3 /proc/loadavg)"
json="$(mktemp)"
trap 'rm -f "$json"' EXIT
build/release/stackfall_bench --benchmark_filter='Headless' --benchmark_repetitions="$repeats" \
    --benchmark_format=json > "$json" 2> /dev/null
python3 - "$json" <<'SUMMARY'
import json, statistics, sys

runs = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("run_type") == "iteration":
        runs.setdefault(b["run_name"], []).append(b)

def figure(values, unit, best=min):
    return f"{'min' if best is min else 'max'} {best(values):,.0f} {unit}, median {statistics.median(values):,.0f} {unit}"

for name, rs in runs.items():
    short = name.replace("BM_Headless", "").replace("/iterations:1", "").replace("/manual_time", "")
    if name.startswith("BM_HeadlessGames"):
        first = rs[0]
        print(f"games {short}: {first['frames_per_game']:,.0f} frames and {first['rows_per_game']:.1f} rows a game")
        print("  frames per second   " + figure([r["frames_per_s"] for r in rs], "/s", max))
        for key in ("ns_play", "ns_settling", "ns_menu"):
            values = [r[key] for r in rs if r[key] > 0]
            if values:
                print(f"  {key:<19} " + figure(values, "ns"))
    else:
        print(f"{short}: " + figure([r["real_time"] for r in rs], rs[0]["time_unit"]))
SUMMARY

echo "growth with the board (the real program, --board):"
python3 - "$repeats" build/release/stackfall <<'GROWTH'
import math, os, random, resource, statistics, subprocess, sys, tempfile, time

repeats, binary = int(sys.argv[1]), sys.argv[2]
sizes = [(10, 20), (20, 40), (40, 80), (80, 160)]
frames = 30000

def play_script():
    """The same play on every board: moves to either side, turns, fast falls; a new game every 600 frames."""
    rng = random.Random(7)
    lines, done = [], 0
    while done < frames:
        if done % 600 == 0:
            lines.append("call MainMenu.Button_NewGame")
        key = rng.choice(["A", "D", "E", "Q"])
        lines += [f"key {key} down", "frames 1", f"key {key} up", "frames 1"]
        lines += ["key S down", "frames 8", "key S up", "frames 10"]
        done += 20
    return "\n".join(lines) + "\n", done

def seconds(args, script):
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write(script)
    try:
        start = time.perf_counter()
        subprocess.run([binary, "--headless", *args, "--script", f.name], check=True, stdout=subprocess.DEVNULL)
        return time.perf_counter() - start
    finally:
        os.unlink(f.name)

script, played = play_script()
cells, costs, medians = [], [], []
for w, h in sizes:
    board = ["--board", f"{w}x{h}"]
    starts = [seconds(board, "") for _ in range(repeats)]
    plays = [seconds(board, script) for _ in range(repeats)]
    per_frame = [(p - min(starts)) / played * 1e9 for p in plays]
    cells.append(w * h)
    costs.append(min(per_frame))
    medians.append(statistics.median(per_frame))
    # The largest resident size of any run so far: the boards come in growing order.
    rss = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
    print(f"  {w}x{h:<4} start-up min {min(starts) * 1e3:7.1f} ms, median {statistics.median(starts) * 1e3:7.1f} ms;"
          f"  a frame of play min {min(per_frame):8,.0f} ns, median {statistics.median(per_frame):8,.0f} ns;"
          f"  resident {rss:6.1f} MB at most")
def slope(values):
    xs, ys = [math.log(c) for c in cells], [math.log(v) for v in values]
    mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
    return sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sum((x - mx) ** 2 for x in xs)
print(f"  exponent of the frame cost against the cells: {slope(costs):.2f} from the min costs, "
      f"{slope(medians):.2f} from the medians (least squares over the four boards)")
GROWTH
