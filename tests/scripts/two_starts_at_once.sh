#!/usr/bin/env bash
# Two runs started at once on one preference file that cannot be used: in every round one of them
# moves the file aside (exactly once, as it was) and both play on the one fresh store; neither
# stops, neither meets an error of the other's making, and nothing is left beside the file.
# Usage: two_starts_at_once.sh path/to/stackfall [rounds]
set -euo pipefail
stackfall="$1"
rounds="${2:-200}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefs="$work/prefs.db"

fail() { echo "two_starts_at_once: round $round: $*" >&2; exit 1; }
printf 'call GameManager.NewGame\nframes 2\n' > "$work/play.txt"
printf 'not a database, a text the player wrote\n' > "$work/damaged"
moved="^stackfall: $prefs cannot be used (file is not a database); it was moved to $prefs.damaged-1 and the preferences start afresh\$"
shared="^stackfall: $prefs is in use by another running game as well: "

for round in $(seq 1 "$rounds"); do
    rm -f "$prefs"*
    cp "$work/damaged" "$prefs"
    "$stackfall" --headless --seed 1 --prefs "$prefs" --script "$work/play.txt" > /dev/null 2> "$work/a.err" &
    first=$!
    "$stackfall" --headless --seed 2 --prefs "$prefs" --script "$work/play.txt" > /dev/null 2> "$work/b.err" &
    second=$!
    wait "$first" || fail "the first run stopped with $?: $(cat "$work/a.err")"
    wait "$second" || fail "the second run stopped with $?: $(cat "$work/b.err")"
    said="$(cat "$work/a.err" "$work/b.err")"
    [ "$(grep -c "$moved" <<< "$said")" -eq 1 ] || fail "not one run moved the file aside: $said"
    others="$(grep -v -e "$moved" -e "$shared" <<< "$said" || true)"
    [ -z "$others" ] || fail "a run said more: $others"
    cmp -s "$work/damaged" "$prefs.damaged-1" || fail "the file moved aside is not the one found"
    left="$(cd "$work" && ls prefs.db* | tr '\n' ' ')"
    [ "$left" = "prefs.db prefs.db.damaged-1 " ] || fail "beside the store: $left"
    [ "$(sqlite3 "$prefs" "SELECT value FROM preferences WHERE key = 'isGameProcess'")" = 1 ] ||
        fail "the store holds no game"
done
