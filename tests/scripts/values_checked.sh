#!/usr/bin/env bash
# Every value a script (or a replay) hands the game is checked where it is taken: an index past its
# table, a row off the board, a number past what it counts, a decimal that is infinite or no number,
# negative seconds are each refused with a clear message and exit code 2, and nothing after them
# runs. Values at the ends of the ranges are taken and played on. Values from the store that the
# game cannot use load as sound ones: a score the display cannot show, a fall interval no game
# reaches. A line too long for any command is refused without being held. Run on the sanitizer build
# (as ./test does), no line reads or writes out of bounds or overflows.
# Usage: values_checked.sh path/to/stackfall
set -euo pipefail
stackfall="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "values_checked: $*" >&2; exit 1; }
sanitizer_report() { grep -qE 'runtime error|Sanitizer' "$1"; }

# A game under way, then the line, then play that would reach what it set (a new figure, falling,
# clearing, settling).
play() {
    printf 'call MainMenu.Button_NewGame\nframes 5\n%s\nset FallStaticBlocks.isFallStaticBlocks true\nframes 90\n' "$1"
    printf 'call DrawTiles.SetFigureOnField\ncall DeleteRows.CheckForDeleteRows\nframes 90\n'
}

# Refused: the line, what the message says after "script line 3: ".
while IFS='|' read -r line said; do
    play "$line" > "$work/bad.txt"
    status=0
    "$stackfall" --headless --script "$work/bad.txt" > /dev/null 2> "$work/bad.err" || status=$?
    sanitizer_report "$work/bad.err" && fail "'$line': $(head -5 "$work/bad.err")"
    [ "$status" -eq 2 ] || fail "'$line' gave exit status $status: $(head -3 "$work/bad.err")"
    grep -qxF "script line 3: $said" "$work/bad.err" || fail "'$line': stderr '$(cat "$work/bad.err")' is not '$said'"
done << 'TABLE'
call NextFigure.SetRandomNextFigure 7|'7' is not a value for NextFigure.SetRandomNextFigure (a figure index, 0 to 6)
call NextFigure.SetRandomNextFigure -1|'-1' is not a value for NextFigure.SetRandomNextFigure (a figure index, 0 to 6)
call NextFigure.NextFigureTileInit 7|'7' is not a value for NextFigure.NextFigureTileInit (a figure index, 0 to 6)
call NextFigure.NextFigureTileInit -2147483648|'-2147483648' is not a value for NextFigure.NextFigureTileInit (a figure index, 0 to 6)
set nextFigureNumber -1|'-1' is not a value for nextFigureNumber (a figure index, 0 to 6)
set FallStaticBlocks.startYPosForCheckingUp 2147483647|'2147483647' is not a value for FallStaticBlocks.startYPosForCheckingUp (a row, 0 to 19)
set FallStaticBlocks.startYPosForCheckingUp -1|'-1' is not a value for FallStaticBlocks.startYPosForCheckingUp (a row, 0 to 19)
set FallStaticBlocks.maxDeletingRows 2147483647|'2147483647' is not a value for FallStaticBlocks.maxDeletingRows (a step of the settling cycle, 0 to 4)
set field 0 19 -2147483648|'-2147483648' is not a value for cell 0 19 (a cell code, 0 to 99)
set field 0 19 100|'100' is not a value for cell 0 19 (a cell code, 0 to 99)
set GameManager.numberGameOverTile -2147483648|'-2147483648' is not a value for GameManager.numberGameOverTile (a cell code, 0 to 99)
set countOfDeletingRows -2147483648|'-2147483648' is not a value for countOfDeletingRows (a number of rows, 0 to 20)
set score 2147483647|'2147483647' is not a value for score (a score, 0 to 99999999)
set score -1|'-1' is not a value for score (a score, 0 to 99999999)
call Score.WriteScore -1|'-1' is not a value for Score.WriteScore (a score, 0 to 99999999)
call Score.AddScore 5|'5' is not a value for Score.AddScore (a number of rows cleared by one landing, 1 to 4)
call MainMenu.SetBestResult 100000000|'100000000' is not a value for MainMenu.SetBestResult (a score, 0 to 99999999)
call Options.ChangeToggleControl 6|'6' is not a value for Options.ChangeToggleControl (a control scheme, 0 to 5)
call DeleteRows.DeleteRow 20|'20' is not a value for DeleteRows.DeleteRow (a row, 0 to 19)
call DrawTiles.DrawFieldFallingStaticBlocks 2147483647|'2147483647' is not a value for DrawTiles.DrawFieldFallingStaticBlocks (a row, 0 to 19)
set FPS_Controller.frameRate 2147483647|'2147483647' is not a value for FPS_Controller.frameRate (frames a second (0 or less: as fast as the backend likes), -1 to 1000)
set timeMoveDelay nan|'nan' is not a value for timeMoveDelay (a number of seconds, 0 or more)
set timeMoveDelay -0.5|'-0.5' is not a value for timeMoveDelay (a number of seconds, 0 or more)
set timer inf|'inf' is not a value for timer (a number of seconds, 0 or more)
set GameManager.timerFastFall 1e39|'1e39' is not a value for GameManager.timerFastFall (a number of seconds, 0 or more)
set MovingLeftRight.timerLeft -inf|'-inf' is not a value for MovingLeftRight.timerLeft (a number of seconds, 0 or more)
set NameGameAnimation.startXPos nan|'nan' is not a value for NameGameAnimation.startXPos
set VirtualJoystick.baseRadius inf|'inf' is not a value for VirtualJoystick.baseRadius
set pref bestResult int 2147483648|'2147483648' is not a value of type int
set pref timeMoveDelay float nan|'nan' is not a value of type float
frames 1 1e39|usage: frames N [DT]  (N frames of DT seconds, default 1/30)
TABLE

# Taken: the ends of the ranges, played on with nothing read out of bounds or overflowing.
while read -r line; do
    play "${line//;/$'\n'}" > "$work/good.txt"
    "$stackfall" --headless --script "$work/good.txt" > /dev/null 2> "$work/good.err" ||
        fail "'$line' was refused: $(head -3 "$work/good.err")"
    sanitizer_report "$work/good.err" && fail "'$line': $(head -5 "$work/good.err")"
done << 'TABLE'
call NextFigure.SetRandomNextFigure 6
call NextFigure.NextFigureTileInit 0
set nextFigureNumber 6
set FallStaticBlocks.startYPosForCheckingUp 19;set field 0 18 12;set field 0 19 0
set FallStaticBlocks.startYPosForCheckingUp 0;set FallStaticBlocks.maxDeletingRows 4
set field 0 19 99;set field 9 19 0;call DrawTiles.DrawField
set countOfDeletingRows 20
set score 99999999;call Arrays.FieldArrayInitialization 1
call Options.ChangeToggleControl 5;joystick 1 0
call DrawTiles.DrawFieldFallingStaticBlocks 19
set timeMoveDelay 0;set timer 3.4e38
set FPS_Controller.frameRate -1
TABLE

# The store: a saved score of int's largest loads as the display's largest and stops there (a clear
# adds nothing past it); a negative one loads as 0; a fall interval no game reaches (infinite, not a
# number, longer than the starting one) as the starting one; a best result past eight digits shows
# as eight nines.
fill_bottom_row="$(for x in 0 1 2 3 4 5 6 7 8 9; do printf 'set field %d 19 11\n' "$x"; done)"
while IFS='|' read -r score interval best loaded_score loaded_interval shown_best; do
    rm -f "$work/prefs.db"
    printf 'set pref isGameProcess int 1\nset pref currentScore int 0\nset pref timeMoveDelay float 0.5\nset pref bestResult int 0\n' |
        "$stackfall" --headless --prefs "$work/prefs.db" > /dev/null
    # (The values the driver would refuse are written as another program would.)
    python3 - "$work/prefs.db" "$score" "$interval" "$best" << 'WRITE'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
for key, value in (("currentScore", int(sys.argv[2])), ("timeMoveDelay", float(sys.argv[3])), ("bestResult", int(sys.argv[4]))):
    db.execute("UPDATE preferences SET value = ? WHERE key = ?", (value, key))
db.commit()
db.close()
WRITE
    { printf 'print state\ncall MainMenu.Button_LoadGame\nprint state\nframes 100\n%s\n' "$fill_bottom_row"
      printf 'call DeleteRows.CheckForDeleteRows\nprint state\n'; } > "$work/load.txt"
    "$stackfall" --headless --prefs "$work/prefs.db" --script "$work/load.txt" > "$work/load.out" 2> "$work/load.err" ||
        fail "stored score $score: $(head -3 "$work/load.err")"
    sanitizer_report "$work/load.err" && fail "stored score $score: $(head -5 "$work/load.err")"
    python3 - "$work/load.out" "$loaded_score" "$loaded_interval" "$shown_best" << 'CHECK' || fail "stored $score, $interval, $best"
import json, sys
menu, loaded, cleared = (json.loads(line) for line in open(sys.argv[1]))
best = "".join(menu["texts"][f"text_numbers_bestResult[{i}]"] for i in range(8))
assert best == sys.argv[4], f"best result shown: {best}"
assert loaded["score"] == int(sys.argv[2]), f"loaded score: {loaded['score']}"
assert abs(loaded["timeMoveDelay"] - float(sys.argv[3])) < 1e-6, f"loaded interval: {loaded['timeMoveDelay']}"
after = min(int(sys.argv[2]) + 100, 99999999)
assert cleared["score"] == after, f"score after a clear: {cleared['score']}, not {after}"
shown = "".join(cleared["texts"][f"text_numberOfScore[{i}]"] for i in range(8))
assert shown == f"{after:08d}", f"score shown: {shown}"
CHECK
done << 'TABLE'
2147483647|0.5|2147483647|99999999|0.5|99999999
99999950|3e38|-7|99999950|0.8|00000000
-5|inf|1500|0|0.8|00001500
-2147483648|nan|100000000|0|0.8|99999999
123|-inf|99999999|123|0.8|99999999
TABLE

# A replay's line too long for any command is refused as it is read, with its number and start.
{ printf '#@ replay 1\n#@ seed 1\n'; head -c 100000 /dev/zero | tr '\0' 'x'; printf '\n'; } > "$work/long.replay"
status=0
"$stackfall" --headless --replay "$work/long.replay" > /dev/null 2> "$work/replay.err" || status=$?
[ "$status" -eq 2 ] && grep -qF "replay line 3: a line longer than any recording has (4096 bytes at most): 'xxxx" "$work/replay.err" ||
    fail "a replay's long line: exit $status, $(cut -c1-300 "$work/replay.err")"

echo "values_checked: ok"
