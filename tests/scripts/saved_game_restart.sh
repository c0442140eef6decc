#!/usr/bin/env bash
# A game sent to the background is saved; the program started again on the same store offers Load,
# and Load restores the score, the fall interval, the next figure and every cell, the falling figure
# in mid-air included, and play resumes after the countdown.
set -euo pipefail
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
PYTHONPATH="$(dirname "$0")/support" python3 - "$1" "$work/store" <<'CHECK'
import sys
from journey import run, shown, hidden, digits, cells

binary, store = sys.argv[1], sys.argv[2]
first = """call MainMenu.Button_NewGame
frames 40
set score 1200
set timeMoveDelay 0.55
set field 0 19 13
set field 1 19 17
set field 9 12 11
call DrawTiles.DrawStaticBlocks
call Score.WriteScore 1200
app background
print field
print state
"""
saved_field, saved = run(binary, first, "--prefs", store, "--seed", "4")
assert saved["isPause"] is True and shown(saved, "GO_panelMainMenu", "GO_panelMainMenu_buttonContinue")
assert saved["prefs"]["currentScore"] == 1200 and saved["prefs"]["field_9_12"] == 11
falling = cells(saved_field["field"], lambda code: 1 <= code <= 9)
assert len(falling) == 4 and min(y for _, y in falling) > 0, f"a figure in mid-air: {falling}"

second = """print state
call MainMenu.Button_LoadGame
print field
print state
frames 90
print state
"""
start, loaded_field, loaded, playing = run(binary, second, "--prefs", store, "--seed", "9")
assert shown(start, "GO_panelMainMenu_buttonLoadGame") and hidden(start, "GO_panelMainMenu_buttonContinue")
assert loaded_field["field"] == saved_field["field"], "cell for cell"
assert loaded["score"] == 1200 and digits(loaded, "text_numberOfScore") == "00001200"
assert abs(loaded["timeMoveDelay"] - 0.55) < 1e-6, loaded["timeMoveDelay"]
assert loaded["nextFigureNumber"] == saved["nextFigureNumber"]
assert loaded["isPause"] is True and shown(loaded, "GO_panelTimerCounterAfterPause", "GO_world_field")
assert playing["isPause"] is False
print("saved_game_restart: ok")
CHECK
