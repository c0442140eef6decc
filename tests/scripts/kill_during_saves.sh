#!/usr/bin/env bash
# The game is killed with SIGKILL again and again while it saves a whole game every frame; after
# every kill the store holds one whole saved game (every cell of the generation its score names),
# never a mix of two. KILLS rounds (default 30; the long form runs hundreds, docs/reliability.md).
set -euo pipefail
stackfall="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "kill_during_saves: $*" >&2; exit 1; }

# Generation K: score K, every cell 11 + (K + x + y) mod 7, saved in one frame.
support="$(cd "$(dirname "$0")/support" && pwd)"
python3 "$support/generations.py" script 4000 > "$work/saves.txt"

check() {
    printf 'print state\n' | "$stackfall" --headless --prefs "$work/store" > "$work/state.json" 2> "$work/check.err" ||
        fail "the store does not open after a kill: $(cat "$work/check.err")"
    PYTHONPATH="$support" python3 - "$work/state.json" <<'CHECK' || fail "a mixed saved game after a kill"
import json, sys
from generations import wrong_cells
prefs = json.load(open(sys.argv[1]))["prefs"]
if "currentScore" in prefs:
    k = prefs["currentScore"]
    wrong = wrong_cells(k, lambda x, y: prefs[f"field_{x}_{y}"])
    assert not wrong, f"generation {k}: cells of another generation at {wrong[:5]}"
CHECK
}

rounds="${KILLS:-30}"
kills=0
for round in $(seq 1 "$rounds"); do
    "$stackfall" --headless --prefs "$work/store" --script "$work/saves.txt" > "$work/out.txt" 2>&1 &
    pid=$!
    # The kill comes at a random moment once the saving has begun (the start-up's length depends on
    # the build and the machine's load: a sanitizer build on a busy machine takes seconds).
    for _ in $(seq 1 600); do
        [ -s "$work/out.txt" ] || ! kill -0 "$pid" 2> /dev/null && break
        sleep 0.05
    done
    sleep "0.$(( RANDOM % 40 ))"
    if kill -9 "$pid" 2> /dev/null; then kills=$((kills + 1)); fi
    wait "$pid" 2> /dev/null || true
    check
done
[ "$kills" -ge $((rounds * 2 / 3)) ] || fail "only $kills of the runs were killed while saving"
python3 -c "import json,sys; s=json.load(open(sys.argv[1])); assert s['prefs'].get('currentScore',0) > 0, 'nothing was ever saved'" "$work/state.json" ||
    fail "no save reached the store"
echo "kill_during_saves: ok ($kills kills)"
