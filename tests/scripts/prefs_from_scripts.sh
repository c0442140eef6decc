#!/usr/bin/env bash
# A script sets stored preference keys of every type and prints them back, in the same run and, with
# --prefs, in the next one; a key that is not stored prints as null; a bad value stops the run.
# Usage: prefs_from_scripts.sh path/to/stackfall
set -euo pipefail
stackfall="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "prefs_from_scripts: $*" >&2; exit 1; }

cat > "$work/first.txt" <<'SCRIPT'
print pref currentScore
call MainMenu.Button_NewGame
frames 2
set pref currentScore int 1200
set pref timeMoveDelay float 0.8
set pref language text Deutsch
print pref currentScore
frames 2
print pref timeMoveDelay
SCRIPT
"$stackfall" --headless --prefs "$work/prefs" --script "$work/first.txt" > "$work/first.out" 2> "$work/first.err" ||
    fail "first run failed: $(cat "$work/first.err")"
expected=$'{"currentScore":null}\n{"currentScore":1200}\n{"timeMoveDelay":0.8}'
[ "$(cat "$work/first.out")" = "$expected" ] || fail "first run printed: $(cat "$work/first.out")"

printf 'print pref currentScore\nprint pref language\nprint pref nothing\nprint state\n' > "$work/second.txt"
"$stackfall" --headless --prefs "$work/prefs" --script "$work/second.txt" > "$work/second.out" 2> "$work/second.err" ||
    fail "second run failed: $(cat "$work/second.err")"
python3 - "$work/second.out" <<'CHECK' || fail "second run printed: $(cat "$work/second.out")"
import json, sys
best, language, nothing, state = (json.loads(line) for line in open(sys.argv[1]))
assert best == {"currentScore": 1200}, best
assert language == {"language": "Deutsch"}, language
assert nothing == {"nothing": None}, nothing
assert state["prefs"]["currentScore"] == 1200 and state["prefs"]["timeMoveDelay"] == 0.8, state["prefs"]
CHECK

status=0
printf 'set pref currentScore int lots\nprint pref currentScore\n' |
    "$stackfall" --headless > "$work/bad.out" 2> "$work/bad.err" || status=$?
[ "$status" -eq 2 ] || fail "a bad value gave exit status $status"
grep -qx "script line 1: 'lots' is not a value of type int" "$work/bad.err" || fail "stderr: $(cat "$work/bad.err")"
[ -s "$work/bad.out" ] && fail "a line after the bad one ran"
echo "prefs_from_scripts: ok"
