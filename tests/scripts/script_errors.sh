#!/usr/bin/env bash
# A bad line stops the run with exit code 2 and names its line on standard error; the lines before
# it have run and printed. A script that cannot be opened and a bad option also exit with 2.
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
