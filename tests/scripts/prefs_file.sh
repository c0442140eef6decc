#!/usr/bin/env bash
# The preference store given with --prefs: an SQLite file that carries values from one run to the
# next. Bad rows are skipped with one escaped warning line, a file that is no store is moved aside
# and kept (and the player is told on screen, in their language), and a path that cannot hold a
# store stops the run with exit code 2, touching nothing.
# Usage: prefs_file.sh path/to/stackfall
set -euo pipefail
stackfall="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefs="$work/prefs.db"

fail() { echo "prefs_file: $*" >&2; exit 1; }
printf 'call GameManager.NewGame\nframes 1\n' > "$work/new-game.txt"
printf 'print state\n' > "$work/state.txt"

# First run: a new game stores isGameProcess 1, as a typed row.
"$stackfall" --headless --seed 3 --prefs "$prefs" --script "$work/new-game.txt" > /dev/null 2> "$work/first.err" ||
    fail "first run failed: $(cat "$work/first.err")"
[ -s "$work/first.err" ] && fail "first run warned: $(cat "$work/first.err")"
row="$(sqlite3 "$prefs" "SELECT type || ' ' || value FROM preferences WHERE key = 'isGameProcess'")"
[ "$row" = "int 1" ] || fail "isGameProcess is '$row' in $prefs, not 'int 1'"

# Second run, without a new game: the value is there from the start.
state="$("$stackfall" --headless --prefs "$prefs" --script "$work/state.txt" 2> "$work/second.err")" ||
    fail "second run failed: $(cat "$work/second.err")"
[ -s "$work/second.err" ] && fail "second run warned: $(cat "$work/second.err")"
grep -q '"prefs":{[^}]*"isGameProcess":1' <<< "$state" || fail "isGameProcess missing from: $state"

# Rows spoiled by hand, one with terminal escapes in its key: one warning line shows them escaped,
# the rest still reads, and the rows stay in the file.
sqlite3 "$prefs" "INSERT INTO preferences VALUES (char(27) || '[2J' || char(27) || '[31mred', 'int', 'x');
                  INSERT INTO preferences VALUES ('score', 'bool', 1);"
state="$("$stackfall" --headless --prefs "$prefs" --script "$work/state.txt" 2> "$work/third.err")" ||
    fail "third run failed: $(cat "$work/third.err")"
[ "$(wc -l < "$work/third.err")" -eq 1 ] || fail "not one warning line: $(cat -v "$work/third.err")"
grep -q "^stackfall: $prefs: skipped 2 rows that cannot be used: " "$work/third.err" ||
    fail "no warning naming the rows: $(cat -v "$work/third.err")"
grep -qF '"\x1B[2J\x1B[31mred" (type int but a TEXT value "x")' "$work/third.err" ||
    fail "the spoiled key is not shown escaped: $(cat -v "$work/third.err")"
LC_ALL=C grep -q $'[\x01-\x08\x0b-\x1f\x7f]' "$work/third.err" && fail "raw control bytes on standard error"
grep -q '"isGameProcess":1' <<< "$state" || fail "isGameProcess lost after spoiled rows: $state"
[ "$(sqlite3 "$prefs" 'SELECT count(*) FROM preferences')" -ge 3 ] || fail "the spoiled rows were removed"

# A file that is no store (the old text format) is moved aside byte for byte; the run goes on.
printf 'i isGameProcess 1\ns language "DE"\n' > "$work/old.txt"
cp "$work/old.txt" "$work/text.db"
"$stackfall" --headless --prefs "$work/text.db" --script "$work/new-game.txt" > /dev/null 2> "$work/text.err" ||
    fail "a run on a text file failed: $(cat "$work/text.err")"
grep -qx "stackfall: $work/text.db cannot be used (file is not a database); it was moved to $work/text.db.damaged-1 and the preferences start afresh" \
    "$work/text.err" || fail "no message naming both files: $(cat "$work/text.err")"
cmp -s "$work/old.txt" "$work/text.db.damaged-1" || fail "the moved file is not what it was"
[ "$(sqlite3 "$work/text.db" "SELECT value FROM preferences WHERE key = 'isGameProcess'")" = 1 ] ||
    fail "no fresh store in place of the text file"

# The player is told too, on the notice board, in their language (here the system's: Russian, as
# the fresh store has none yet), and a run on a sound store tells nothing.
printf 'garbage' > "$work/damaged.db"
printf 'frames 1\nprint state\n' > "$work/first-frame.txt"
told="$("$stackfall" --headless --prefs "$work/damaged.db" --system-language Russian --script "$work/first-frame.txt" 2> /dev/null)" ||
    fail "a run on a damaged file failed"
packs="$(dirname "$0")/../../src/content/lang"
python3 - "$packs/RU.json" "$told" "$state" << 'CHECK' || fail "the damaged store was not told on screen: $told"
import json, sys
pack = json.load(open(sys.argv[1], encoding="utf-8"))
told, sound = json.loads(sys.argv[2]), json.loads(sys.argv[3])
assert told["notice"] == {"icon": "notice_warning", "text": pack["str_notice_settingsDamaged"]}, told["notice"]
assert sound["notice"] is None, sound["notice"]
CHECK

# refused NAME PATH PATTERN: the run stops before the game starts, with exit code 2 and the message.
refused() {
    local status=0
    "$stackfall" --headless --prefs "$2" --script "$work/state.txt" > "$work/$1.out" 2> "$work/$1.err" || status=$?
    [ "$status" -eq 2 ] || fail "$1: exit status $status, not 2"
    [ -s "$work/$1.out" ] && fail "$1: the game ran"
    grep -qx "stackfall: cannot keep the preferences in $2: $3" "$work/$1.err" ||
        fail "$1: the message is '$(cat "$work/$1.err")'"
}
mkdir "$work/folder.db" && echo kept > "$work/folder.db/inside"
refused folder "$work/folder.db" "it is a folder"
[ -d "$work/folder.db" ] && [ "$(cat "$work/folder.db/inside")" = kept ] || fail "the folder was changed"
ls "$work" | grep -q 'folder\.db\.' && fail "something was made beside the folder: $(ls "$work")"
refused missing-folder "$work/missing/prefs.db" "the folder $work/missing does not exist"
[ -e "$work/missing" ] && fail "the missing folder was made"
refused proc-folder /proc/stackfall-test/prefs.db "the folder /proc/stackfall-test does not exist"
if [ -e /proc/sys/kernel/ostype ]; then
    refused read-only /proc/sys/kernel/ostype "cannot write it (Permission denied)"
fi

# Without --prefs nothing is kept.
state="$("$stackfall" --headless --script "$work/state.txt")"
grep -q '"isGameProcess":1' <<< "$state" && fail "a run without --prefs saw a stored value: $state"
echo "prefs_file: ok"
