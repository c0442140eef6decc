#!/usr/bin/env bash
# A game that tops out ends on the skull with the game-over panel, records the best result only when
# it is beaten, and the tap anywhere returns to the menu (no title, no Continue, no Load) with the
# saved game wiped. A later start offers no Load and shows the best result.
set -euo pipefail
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
PYTHONPATH="$(dirname "$0")/support" python3 - "$1" "$work/store" <<'CHECK'
import sys
from journey import run, shown, hidden, digits, cells, tap

binary, store = sys.argv[1], sys.argv[2]
top_out = "".join(f"set field {x} 1 12\n" for x in range(10)) + "call DrawTiles.SetFigureOnField\n"

def game(score):
    return (f"call MainMenu.Button_NewGame\nframes 5\napp background\napp foreground\ncall MainMenu.Button_Continue\n"
            f"frames 90\nset score {score}\n{top_out}print state\nprint field\n")

script = game(2500) + "app background\nprint state\n" + tap(540, 1000) + "print state\nprint field\n" + game(1000)
over, over_field, background, back, back_field, second, _ = run(binary, script, "--prefs", store)

assert over["isPause"] is True and over["log"] == ["GAME OVER"]
assert shown(over, "GO_panelGameOver", "GO_panelScore", "GO_world_field")
assert hidden(over, "GO_panelGameButtons", "GO_world_nextFigure")
assert len(cells(over_field["field"], lambda code: code == 99)) == 56, "the skull"
assert over["prefs"]["bestResult"] == 2500 and digits(over, "text_numbers_bestResult") == "00002500"
assert over["prefs"]["isGameProcess"] == 0
assert background["prefs"] == over["prefs"], "the background on the game-over screen stores nothing"

assert shown(back, "GO_panelMainMenu") and hidden(back, "GO_gameName", "GO_panelMainMenu_buttonContinue",
                                                   "GO_panelMainMenu_buttonLoadGame", "GO_panelGameOver",
                                                   "GO_world_field", "GO_panelScore")
assert all(code == 0 for row in back_field["field"] for code in row)
prefs = back["prefs"]
assert prefs["currentScore"] == 0 and abs(prefs["timeMoveDelay"] - 0.8) < 1e-6
assert all(prefs[f"field_{x}_{y}"] == 0 for x in range(10) for y in range(20))
assert prefs["nextFigure"] == over["prefs"]["nextFigure"], "the next figure is left as it was"

assert second["prefs"]["bestResult"] == 2500, "a lower score leaves the best result"

(later,) = run(binary, "print state\n", "--prefs", store)
assert hidden(later, "GO_panelMainMenu_buttonLoadGame", "GO_panelMainMenu_buttonContinue")
assert digits(later, "text_numbers_bestResult") == "00002500"
print("game_over_journey: ok")
CHECK
