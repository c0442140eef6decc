#!/usr/bin/env bash
# Which game the desktop deals: live play takes a fresh seed every launch, --seed N repeats a game,
# and scripted desktop runs keep seed 1 as headless runs do. A --setup script shows the live game:
# its prints come out once the game has started, then the game plays on until it is told to close.
# Usage: desktop_seed.sh path/to/stackfall
set -euo pipefail
stackfall="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "desktop_seed: $*" >&2; exit 1; }

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export XDG_DATA_HOME="$work/data"
if "$stackfall" --backend sdl --script /dev/null 2>&1 | grep -q 'no desktop backend'; then
    echo "desktop_seed: built without SDL, skipped"
    exit 0
fi

# Several figures land in these 20 seconds of game time: two games share this field by chance
# about never.
cat > "$work/look.txt" << 'SCRIPT'
frames 600
print field
print tiles
SCRIPT

# A live game with its own preference file; OUT gets what the setup printed. The game is closed
# (SIGTERM, as a desktop session ending does) once both lines are there.
live() {
    local out="$1"
    shift
    "$stackfall" --setup "$work/look.txt" --prefs "$out.prefs" "$@" > "$out" 2> "$out.err" &
    local game=$!
    for _ in $(seq 1200); do
        [ -f "$out" ] && [ "$(wc -l < "$out")" -ge 2 ] && break
        kill -0 "$game" 2> /dev/null || break
        sleep 0.05
    done
    kill -TERM "$game" 2> /dev/null || true
    wait "$game" || fail "the live game ended with $?: $(cat "$out.err")"
    [ "$(wc -l < "$out")" -eq 2 ] || fail "the setup printed $(wc -l < "$out") lines, not 2: $(cat "$out.err")"
}

live "$work/first"
live "$work/second"
cmp -s "$work/first" "$work/second" && fail "two launches dealt the same game"

live "$work/seven-a" --seed 7
live "$work/seven-b" --seed 7
cmp -s "$work/seven-a" "$work/seven-b" || fail "--seed 7 dealt two different games"

# Scripted on the desktop, without --seed: the game of seed 1, the headless one.
"$stackfall" --backend sdl --script "$work/look.txt" > "$work/scripted" 2> "$work/scripted.err" ||
    fail "the scripted desktop run failed: $(cat "$work/scripted.err")"
"$stackfall" --headless --seed 1 --script "$work/look.txt" > "$work/headless" 2> "$work/headless.err" ||
    fail "the headless run failed: $(cat "$work/headless.err")"
cmp -s "$work/scripted" "$work/headless" || fail "the scripted desktop run did not play seed 1"
echo "desktop_seed: ok"
