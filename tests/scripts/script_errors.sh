#!/usr/bin/env bash
# A bad line stops the run with exit code 2 and names its line on standard error; the lines before
# it have run and printed. A file the command line names that cannot be used and a bad option also
# exit with 2.
# Usage: script_errors.sh path/to/stackfall
set -euo pipefail
stackfall="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "script_errors: $*" >&2; exit 1; }

# expect_failure NAME EXPECTED_STDERR_PATTERN SCRIPT_TEXT
expect_failure() {
    local name="$1" pattern="$2"
    printf '%s' "$3" > "$work/$name.txt"
    local status=0
    "$stackfall" --headless --script "$work/$name.txt" > "$work/$name.out" 2> "$work/$name.err" || status=$?
    [ "$status" -eq 2 ] || fail "$name: exit status $status, not 2"
    grep -q -- "$pattern" "$work/$name.err" || fail "$name: stderr '$(cat "$work/$name.err")' lacks '$pattern'"
}

expect_failure unknown_command "^script line 3: unknown command 'jump'" $'# comment\nprint field\njump 3\nprint field\n'
[ "$(wc -l < "$work/unknown_command.out")" -eq 1 ] || fail "the print before the bad line should have run, the one after not"
expect_failure bad_frames "^script line 1: usage: frames N \[DT\]" $'frames many\n'
# A step that is no number would make every timer of the game not-a-number for good.
expect_failure nan_step "^script line 1: usage: frames N \[DT\]" $'frames 1 nan\n'
expect_failure infinite_step "^script line 1: usage: frames N \[DT\]" $'frames 1 inf\n'
expect_failure bad_key "^script line 2: usage: key NAME down|up" $'frames 1\nkey Space down\n'
expect_failure no_component "^script line 1: no component 'Nobody' in the scene" $'call Nobody.Wave\n'
expect_failure no_operation "^script line 1: MainMenu has no operation 'Fly'" $'call MainMenu.Fly\n'
expect_failure bad_value "^script line 1: 'maybe' is not a value for isPause" $'set isPause maybe\n'
# Found by the script fuzzer: a next figure past the figure table was read out of bounds at the next spawn.
expect_failure bad_figure "^script line 2: '7' is not a value for nextFigureNumber (a figure index, 0 to 6)" \
    $'set nextFigureNumber 6\nset nextFigureNumber 7\ncall DrawTiles.SetFigureOnField\n'
expect_failure off_board "^script line 1: cell 10 0 is not on the board" $'set field 10 0 11\n'
# The board is built with the scene: its size cannot change under it (the grids and the number
# would disagree); neither by the shared value nor by the controller's setting.
for name in sizeX sizeY GameManager.sizeX GameManager.sizeY; do
    expect_failure "resize_$name" "^script line 2: $name cannot change: the board of 10x20 is built" \
        $'call MainMenu.Button_NewGame\n'"set $name 30"$'\nframes 5\n'
done
expect_failure no_screenshot "^script line 1: screenshots need a backend that draws" $'screenshot shot.png\n'

status=0
"$stackfall" --headless --script "$work/does-not-exist.txt" 2> "$work/missing.err" || status=$?
[ "$status" -eq 2 ] || fail "a missing script gave exit status $status"
grep -q "cannot open script" "$work/missing.err" || fail "no message for a missing script: $(cat "$work/missing.err")"

# Every file the command line names: a folder, a file that is not there, a folder that is not there
# are said before the game starts (the desktop's options before it looks for a display), exit code 2.
mkdir "$work/folder"
head -c 2000 /dev/urandom > "$work/garbage.bin"
while IFS='|' read -r option path said; do
    status=0
    "$stackfall" $option "$path" < /dev/null > /dev/null 2> "$work/path.err" || status=$?
    [ "$status" -eq 2 ] || fail "$option '$path' gave exit status $status"
    grep -qxF "stackfall: $said" "$work/path.err" || fail "$option '$path': stderr '$(cat "$work/path.err")' is not '$said'"
done << TABLE
--headless --script|$work/folder|cannot open script '$work/folder': it is a folder
--headless --script|$work/none.txt|cannot open script '$work/none.txt': there is no such file
--setup|$work/folder|cannot open the setup script '$work/folder': it is a folder
--setup|$work/none.txt|cannot open the setup script '$work/none.txt': there is no such file
--headless --replay|$work/folder|cannot open the replay '$work/folder': it is a folder
--headless --replay|$work/none.replay|cannot open the replay '$work/none.replay': there is no such file
--headless --replay|$work/garbage.bin|'$work/garbage.bin': no '#@ replay 2' line: not a replay written by --record
--record|$work/folder|cannot write the replay '$work/folder': it is a folder
--record|$work/garbage.bin|cannot write the replay '$work/garbage.bin': there is a file of that name already (a replay is written only into a new file: remove it or name another)
--screenshot|/dev/null|cannot write the screenshot '/dev/null': it is not a regular file
--record|$work/no/game.replay|cannot write the replay '$work/no/game.replay': the folder $work/no does not exist
--screenshot|$work/folder|cannot write the screenshot '$work/folder': it is a folder
--screenshot|$work/no/shot.png|cannot write the screenshot '$work/no/shot.png': the folder $work/no does not exist
--headless --prefs|$work/folder|cannot keep the preferences in $work/folder: it is a folder
--headless --prefs|$work/no/prefs.db|cannot keep the preferences in $work/no/prefs.db: the folder $work/no does not exist
TABLE

# A script of random bytes stops at its first line; what it echoes is escaped and cut, and nothing
# that came from outside reaches the terminal as a control byte.
status=0
"$stackfall" --headless --script "$work/garbage.bin" > /dev/null 2> "$work/garbage.err" || status=$?
[ "$status" -eq 2 ] || fail "a script of random bytes gave exit status $status"
grep -q "^script line [0-9]*: " "$work/garbage.err" || fail "no line named for random bytes: $(cat -v "$work/garbage.err")"
if LC_ALL=C grep -q $'[\x01-\x08\x0b-\x1f\x7f]' "$work/garbage.err"; then
    fail "a control byte reached standard error: $(cat -v "$work/garbage.err")"
fi
[ "$(head -1 "$work/garbage.err" | wc -c)" -lt 400 ] || fail "the echo of random bytes is not cut: $(head -c 600 "$work/garbage.err" | cat -v)"
status=0
"$stackfall" --headless $'--x\e]0;title\a' < /dev/null 2> "$work/escape.err" || status=$?
[ "$status" -eq 2 ] && grep -qF "unknown option '--x\\x1B]0;title\\x07'" "$work/escape.err" ||
    fail "an option with control bytes: $(cat -v "$work/escape.err")"

# Numbers in the range they take; a seed past 64 bits is refused, not taken.
for value in -1 18446744073709551616 +5; do
    status=0
    "$stackfall" --headless --seed "$value" < /dev/null > /dev/null 2> "$work/seed.err" || status=$?
    [ "$status" -eq 2 ] && grep -qF "stackfall: --seed needs a whole number from 0 to 18446744073709551615, not '$value'" "$work/seed.err" ||
        fail "--seed $value: $(cat "$work/seed.err")"
done
printf 'print field\n' | "$stackfall" --headless --seed 18446744073709551615 > /dev/null || fail "the largest seed was refused"

status=0
"$stackfall" --headless --speed 3 < /dev/null 2> "$work/option.err" || status=$?
[ "$status" -eq 2 ] || fail "an unknown option gave exit status $status"
grep -q "unknown option '--speed'" "$work/option.err" || fail "no message for an unknown option"

# --board takes WIDTHxHEIGHT, 10x20 at least in both; anything else is refused like any bad option.
while read -r board pattern; do
    status=0
    "$stackfall" --headless --board "$board" < /dev/null > /dev/null 2> "$work/board.err" || status=$?
    [ "$status" -eq 2 ] || fail "--board '$board' gave exit status $status"
    grep -q -- "$pattern" "$work/board.err" || fail "--board '$board': stderr '$(cat "$work/board.err")' lacks '$pattern'"
done << 'TABLE'
9x20 a board is 10x20 at least
10x19 a board is 10x20 at least
1001x20 and 1000x1000 at most
20x1001 and 1000x1000 at most
20 needs WIDTHxHEIGHT
20x needs WIDTHxHEIGHT
x40 needs WIDTHxHEIGHT
20X40 needs WIDTHxHEIGHT
-20x40 needs WIDTHxHEIGHT
20x40x2 needs WIDTHxHEIGHT
+20x40 needs WIDTHxHEIGHT
20.5x40 needs WIDTHxHEIGHT
TABLE
status=0
"$stackfall" --headless --board < /dev/null > /dev/null 2> "$work/board.err" || status=$?
[ "$status" -eq 2 ] && grep -q -- "--board needs a value" "$work/board.err" || fail "--board without a value"
printf 'print field\n' | "$stackfall" --headless --board 10x20 > /dev/null || fail "--board 10x20 was refused"

printf 'print field\n' | "$stackfall" --headless > /dev/null || fail "a good script from standard input failed"
echo "script_errors: ok"
