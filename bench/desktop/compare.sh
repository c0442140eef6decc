#!/bin/bash
# The desktop game against the floors: the reference window (clear and present at 30 fps, nothing
# else), the same window streaming silence to the audio device as the game streams its sound, and
# the game, each run alone for the same time in a fresh Xvfb, in rounds that alternate their order,
# and every figure given as the game's ratio to a floor of the same round (the machine's noise moves
# both), the minimum and the median over the rounds.
#
#   bench/desktop/compare.sh [BUILD_DIR] [SECONDS] [ROUNDS]   (default build/release, 20 s, 3 rounds)
#
# The game runs four ways: in the main menu where it starts (the title moving) and during play (a
# new game started by --setup, no input: the figures fall and land), each with the music on and
# off. Sound goes to SDL's disk audio driver (written to /dev/null in real time). The floors draw
# with SDL's software renderer, framebuffer acceleration off (the cheapest way to present a picture
# here); the game runs with SDL's defaults, as a player's, unless STACKFALL_COMPARE_RENDERER names a
# renderer for it (then with framebuffer acceleration off too).
#
# STACKFALL_COMPARE_BEFORE=DIR also runs DIR/stackfall (another build of the game: before a change)
# the same ways in every round, as "NAME.before", against the same floors.
#
# Figures: CPU seconds of the program (all its threads), CPU seconds of its display server over the
# same time (a picture not presented is one the server does not copy either), peak resident memory
# (VmHWM) and the time from the launch to the first presented frame.
#
# STACKFALL_COMPARE_RUNS="reference menu play" picks runs (the floors always included).
set -euo pipefail

build=${1:-build/release}
seconds=${2:-20}
rounds=${3:-3}
game="$build/stackfall"
reference="$build/stackfall_reference"
for binary in "$game" "$reference"; do
    [[ -x $binary ]] || { echo "compare.sh: no $binary (cmake --preset release && cmake --build build/release)" >&2; exit 2; }
done
command -v Xvfb > /dev/null || { echo "compare.sh: needs Xvfb (apt-get install xvfb)" >&2; exit 2; }

before=${STACKFALL_COMPARE_BEFORE:-}
[[ -z $before || -x $before/stackfall ]] || { echo "compare.sh: no $before/stackfall" >&2; exit 2; }
game_renderer=()
if [[ -n ${STACKFALL_COMPARE_RENDERER:-} ]]; then
    game_renderer=(SDL_RENDER_DRIVER="$STACKFALL_COMPARE_RENDERER" SDL_FRAMEBUFFER_ACCELERATION=0)
fi
read -r -a asked <<< "${STACKFALL_COMPARE_RUNS:-menu menu-silent play play-silent}"
runs=(reference reference-audio)
for name in "${asked[@]}"; do
    [[ $name == reference || $name == reference-audio ]] && continue
    runs+=("$name")
    [[ -n $before ]] && runs+=("$name.before")
done

work=$(mktemp -d)
xvfb=""
cleanup() {
    [[ -n $xvfb ]] && kill "$xvfb" 2> /dev/null
    rm -rf "$work"
}
trap cleanup EXIT
ticks=$(getconf CLK_TCK)

printf 'call MainMenu.Button_NewGame\n' > "$work/new-game.txt"
# A preference file with the music switched off, as the options screen leaves it.
printf 'frames 1\nset pref isMusic int 0\nframes 1\n' | "$game" --headless --prefs "$work/silent.db" > /dev/null

cpu_ticks() {  # utime + stime of a process, all its threads
    local stat
    read -r -a stat < "/proc/$1/stat"
    echo $((stat[13] + stat[14]))
}

# A fresh X server on a display of its own; sets xvfb (pid) and display.
start_xvfb() {
    local fifo="$work/displayfd"
    rm -f "$fifo"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1080x1920x24 -nolisten tcp 3> "$fifo" 2> "$work/xvfb.log" &
    xvfb=$!
    read -r display < "$fifo"
    display=":$display"
}

# measure NAME: one run in a fresh Xvfb; prints "NAME CPU_S SERVER_CPU_S PEAK_MB FIRST_FRAME_MS".
measure() {
    local name=$1 dir="$work/$1"
    rm -rf "$dir"
    mkdir -p "$dir/data"
    local binary=$game
    [[ $name == *.before ]] && binary=$before/stackfall
    local command=("$binary" --prefs "$dir/preferences.db")
    local renderer=(SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0)
    case ${name%.before} in
        reference) command=("$reference") ;;
        reference-audio) command=("$reference" --audio) ;;
        menu) ;;
        menu-silent) cp "$work/silent.db" "$dir/preferences.db" ;;
        play) command+=(--setup "$work/new-game.txt") ;;
        play-silent) cp "$work/silent.db" "$dir/preferences.db"; command+=(--setup "$work/new-game.txt") ;;
        *) echo "compare.sh: no run '$name'" >&2; exit 2 ;;
    esac
    [[ $name == reference* ]] || renderer=("${game_renderer[@]}")
    start_xvfb
    sleep 0.5  # the server settled: its own start is not counted
    local server_before
    server_before=$(cpu_ticks "$xvfb")
    local launched
    launched=$(date +%s%N)
    env DISPLAY=$display XDG_DATA_HOME="$dir/data" "${renderer[@]}" \
        SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null STACKFALL_REPORT_FIRST_FRAME=1 \
        "${command[@]}" > /dev/null 2> "$dir/log" &
    local pid=$!
    sleep "$seconds"
    local cpu peak server_after
    cpu=$(cpu_ticks "$pid")
    peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
    server_after=$(cpu_ticks "$xvfb")
    kill "$pid"
    wait "$pid" || true
    kill "$xvfb"
    wait "$xvfb" 2> /dev/null || true
    xvfb=""
    local shown
    shown=$(awk '/^first-frame-unix-ns/ { print $2; exit }' "$dir/log")
    local first=-1000000  # no frame shown: -1 ms
    [[ -n $shown ]] && first=$((shown - launched))
    awk -v n="$name" -v c="$cpu" -v s="$((server_after - server_before))" -v t="$ticks" -v p="$peak" -v f="$first" \
        'BEGIN { printf "%s %.2f %.2f %.1f %.1f\n", n, c / t, s / t, p / 1024, f / 1e6 }'
}

results="$work/results"
for ((round = 1; round <= rounds; ++round)); do
    order=("${runs[@]}")
    if ((round % 2 == 0)); then  # every other round backwards: the reference last
        order=()
        for ((i = ${#runs[@]} - 1; i >= 0; --i)); do order+=("${runs[i]}"); done
    fi
    for name in "${order[@]}"; do
        line=$(measure "$name")
        echo "round $round: $line" >&2
        echo "$round $line" >> "$results"
    done
done

echo
shown_renderer=${STACKFALL_COMPARE_RENDERER:-"SDL's default"}
echo "$rounds rounds of $seconds s per run, each in a fresh Xvfb 1080x1920x24, the game's renderer $shown_renderer, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
awk -v rounds="$rounds" '
    function sort(a, n,    i, j, t) { for (i = 2; i <= n; ++i) for (j = i; j > 1 && a[j - 1] > a[j]; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t } }
    function median(a, n) { return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
    function report(label, name, kind,    r, n, v) {
        n = 0
        for (r = 1; r <= rounds; ++r) {
            if (!((r, name) in cpu)) continue
            if (kind == "cpu") v[++n] = cpu[r, name]
            else if (kind == "server") v[++n] = server[r, name]
            else if (kind == "both") v[++n] = cpu[r, name] + server[r, name]
            else if (kind == "mem") v[++n] = mem[r, name]
            else v[++n] = first[r, name]
        }
        sort(v, n)
        return sprintf("%8.2f %8.2f", v[1], median(v, n))
    }
    function ratio(name, kind, base,    r, n, v, a, b) {
        n = 0
        for (r = 1; r <= rounds; ++r) {
            if (!((r, name) in cpu) || !((r, base) in cpu)) continue
            if (kind == "cpu") { a = cpu[r, name]; b = cpu[r, base] }
            else if (kind == "both") { a = cpu[r, name] + server[r, name]; b = cpu[r, base] + server[r, base] }
            else if (kind == "mem") { a = mem[r, name]; b = mem[r, base] }
            else { a = first[r, name]; b = first[r, base] }
            v[++n] = a / (b > 0 ? b : 0.01)
        }
        sort(v, n)
        return sprintf("%6.2f %6.2f", v[1], median(v, n))
    }
    { round = $1; name = $2; cpu[round, name] = $3; server[round, name] = $4; mem[round, name] = $5; first[round, name] = $6
      if (!(name in seen)) { seen[name] = 1; names[++count] = name } }
    END {
        print "figures: min and median over the rounds"
        printf "%-18s %17s %17s %17s %17s\n", "run", "cpu s", "server cpu s", "peak MB", "first frame ms"
        for (i = 1; i <= count; ++i)
            printf "%-18s %17s %17s %17s %17s\n", names[i], report("", names[i], "cpu"), report("", names[i], "server"),
                   report("", names[i], "mem"), report("", names[i], "first")
        split("reference reference-audio", floors, " ")
        for (f = 1; f <= 2; ++f) {
            print ""
            print "ratios to " floors[f] " of the same round: min and median"
            printf "%-18s %13s %13s %13s %13s\n", "run", "cpu x", "cpu+server x", "mem x", "first x"
            for (i = 1; i <= count; ++i) {
                if (names[i] ~ /^reference/) continue
                printf "%-18s %13s %13s %13s %13s\n", names[i], ratio(names[i], "cpu", floors[f]),
                       ratio(names[i], "both", floors[f]), ratio(names[i], "mem", floors[f]), ratio(names[i], "first", floors[f])
            }
        }
        if (("menu" in seen) && ("menu-silent" in seen)) {
            print ""
            print "music on against off (cpu x, same round): menu " ratio("menu", "cpu", "menu-silent") \
                  (("play" in seen) && ("play-silent" in seen) ? ", play " ratio("play", "cpu", "play-silent") : "")
        }
        print ""
        print "aims: cpu x <= 1.2 to reference-audio with music, <= 1.0 to reference without; mem x <= 1.8, first x <= 1.5"
    }' "$results"
