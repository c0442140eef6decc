#!/usr/bin/env bash
# The desktop game (SDL, its window on the offscreen driver, the store in its data folder) is killed
# with SIGKILL at random moments while it saves a whole game every frame; after every kill the game
# starts again and loads one whole saved game: every cell of the generation its score names, never a
# mix of two. KILLS rounds (default 8; the long form runs hundreds, docs/reliability.md).
# Usage: desktop_kill_during_saves.sh path/to/stackfall
set -euo pipefail
stackfall="$1"
rounds="${KILLS:-8}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "desktop_kill_during_saves: $*" >&2; exit 1; }
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export XDG_DATA_HOME="$work/data"
store="$work/data/Stackfall/stackfall/preferences.db"

if "$stackfall" --backend sdl --script /dev/null 2>&1 | grep -q 'no desktop backend'; then
    echo "desktop_kill_during_saves: built without SDL, skipped"
    exit 0
fi

# Generation K: score K, every cell 11 + (K + x + y) mod 7, saved in one frame; run as the live
# game's setup, drawn and presented frame by frame.
support="$(cd "$(dirname "$0")/support" && pwd)"
python3 "$support/generations.py" script 3000 > "$work/saves.txt"

# The restart: the desktop's store opened as the game opens it, the saved game loaded.
check() {
    printf '%s\n' 'call MainMenu.Button_LoadGame' 'print field' 'print state' |
        "$stackfall" --headless --prefs "$store" > "$work/loaded.json" 2> "$work/check.err" ||
        fail "the store does not open after a kill: $(cat "$work/check.err")"
    PYTHONPATH="$support" python3 - "$work/loaded.json" <<'CHECK' || fail "the restart did not load one whole game"
import json, sys
from generations import wrong_cells
field, state = [json.loads(line) for line in open(sys.argv[1])]
k = state["score"]
if k > 0:
    wrong = wrong_cells(k, lambda x, y: field["field"][y][x])
    assert not wrong, f"generation {k}: cells of another generation at {wrong[:5]}"
CHECK
    tail -1 "$work/loaded.json" | python3 -c "import json,sys; print(json.load(sys.stdin)['score'])"
}

kills=0
scores=()
for _ in $(seq 1 "$rounds"); do
    "$stackfall" --setup "$work/saves.txt" > "$work/out.txt" 2> /dev/null &
    pid=$!
    # A random moment once the saving has begun (the window's start takes longer on a busy machine).
    for _ in $(seq 1 600); do
        [ -s "$work/out.txt" ] || ! kill -0 "$pid" 2> /dev/null && break
        sleep 0.05
    done
    sleep "0.$(( RANDOM % 90 ))"
    if kill -9 "$pid" 2> /dev/null; then kills=$((kills + 1)); fi
    wait "$pid" 2> /dev/null || true
    scores+=("$(check)")
done
[ "$kills" -ge $((rounds * 2 / 3)) ] || fail "only $kills of the $rounds runs were killed while saving"
saved=0
for score in "${scores[@]}"; do [ "$score" -gt 0 ] && saved=$((saved + 1)); done
[ "$saved" -gt 0 ] || fail "no save reached the store"
echo "desktop_kill_during_saves: ok ($kills kills, the restarts loaded generations ${scores[*]})"
