#!/usr/bin/env bash
# A saved game survives a kill -9 at any moment, whole. The writer rewrites a saved game of 203 keys
# (score, fall interval, next figure, 200 cells), all holding one generation number, in every flush,
# as fast as it can; it is killed with SIGKILL at random moments (every fourth time while it may
# still be opening the store). After every kill the store opens without a warning (nothing damaged,
# nothing moved aside) and every key holds the same generation, never older than the one before.
# Usage: store_kill.sh path/to/stackfall   (the writer: $STACKFALL_STORE_WRITER, else beside it)
set -euo pipefail
writer="${STACKFALL_STORE_WRITER:-$(dirname "$1")/store_writer}"
work="$(mktemp -d)"
pid=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2> /dev/null; rm -rf "$work"' EXIT
fail() { echo "store_kill: $*" >&2; exit 1; }
[ -x "$writer" ] || fail "no writer at $writer"

store="$work/prefs.db"
kills=40
previous=0
advanced=0
for ((kill = 1; kill <= kills; kill++)); do
    rm -f "$work/write.out"
    "$writer" write "$store" > "$work/write.out" 2> "$work/write.err" &
    pid=$!
    if ((kill % 4 != 0)); then
        for ((wait = 0; wait < 1000; wait++)); do
            [ -s "$work/write.out" ] && break
            kill -0 "$pid" 2> /dev/null || break
            sleep 0.01
        done
        grep -qx ready "$work/write.out" || fail "kill $kill: the writer did not start: $(cat "$work/write.err")"
        delay="$(printf '0.%03d' $((RANDOM % 200)))"
    else
        delay="$(printf '0.%03d' $((RANDOM % 30)))"
    fi
    sleep "$delay"
    kill -9 "$pid"
    wait "$pid" 2> /dev/null || true
    pid=""
    [ -s "$work/write.err" ] && fail "kill $kill: the writer warned: $(cat "$work/write.err")"

    generation="$("$writer" check "$store" 2> "$work/check.err")" ||
        fail "kill $kill (after ${delay} s): the saved game is mixed: $(head -n 5 "$work/check.err")"
    [ -s "$work/check.err" ] && fail "kill $kill: opening the store after the kill warned: $(cat "$work/check.err")"
    [ "$generation" -ge "$previous" ] || fail "kill $kill: generation $generation after $previous: a commit was lost"
    [ "$generation" -gt "$previous" ] && advanced=$((advanced + 1))
    previous="$generation"
done
if ls "$work" | grep -q damaged; then fail "a store was moved aside: $(ls "$work")"; fi
[ "$advanced" -ge $((kills / 2)) ] || fail "the writer committed between only $advanced of $kills kills"
echo "store_kill: ok ($kills kills, the last at generation $previous)"
