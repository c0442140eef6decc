#!/usr/bin/env bash
# The preference file given with --prefs carries values from one run to the next.
# Usage: prefs_file.sh path/to/stackfall
set -euo pipefail
stackfall="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefs="$work/save/prefs.txt"   # the folder does not exist yet

fail() { echo "prefs_file: $*" >&2; exit 1; }

# First run: a new game stores isGameProcess 1.
printf 'call GameManager.NewGame\nframes 1\n' > "$work/first.txt"
"$stackfall" --headless --seed 3 --prefs "$prefs" --script "$work/first.txt" > /dev/null 2> "$work/first.err" ||
    fail "first run failed: $(cat "$work/first.err")"
[ -s "$work/first.err" ] && fail "first run warned: $(cat "$work/first.err")"
grep -qx 'i isGameProcess 1' "$prefs" || fail "no 'i isGameProcess 1' line in $prefs: $(cat "$prefs")"

# Second run, without a new game: the value is there from the start.
printf 'print state\n' > "$work/second.txt"
state="$("$stackfall" --headless --seed 3 --prefs "$prefs" --script "$work/second.txt" 2> "$work/second.err")" ||
    fail "second run failed: $(cat "$work/second.err")"
[ -s "$work/second.err" ] && fail "second run warned: $(cat "$work/second.err")"
grep -q '"prefs":{[^}]*"isGameProcess":1' <<< "$state" || fail "isGameProcess missing from: $state"

# A line spoiled by hand is named on standard error; the rest still reads.
printf 'i spoiled x\n' >> "$prefs"
state="$("$stackfall" --headless --prefs "$prefs" --script "$work/second.txt" 2> "$work/third.err")" ||
    fail "third run failed: $(cat "$work/third.err")"
grep -q "^stackfall: $prefs line [0-9]*: skipped 'i spoiled x'" "$work/third.err" ||
    fail "no warning naming the spoiled line: $(cat "$work/third.err")"
grep -q '"isGameProcess":1' <<< "$state" || fail "isGameProcess lost after a spoiled line: $state"

# Without --prefs nothing is kept.
state="$("$stackfall" --headless --script "$work/second.txt")"
grep -q '"isGameProcess":1' <<< "$state" && fail "a run without --prefs saw a stored value: $state"
echo "prefs_file: ok"
