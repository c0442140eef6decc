#!/usr/bin/env bash
# Leaving by touch: Exit in the menu opens the question; No returns to the menu with its title;
# Yes saves the game and quits: the run ends there with exit code 0 and no later line runs. The
# next start offers Load.
set -euo pipefail
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
PYTHONPATH="$(dirname "$0")/support" python3 - "$1" "$work/store" <<'CHECK'
import sys
from journey import run, shown, hidden, tap, key, EXIT, EXIT_YES, EXIT_NO

binary, store = sys.argv[1], sys.argv[2]
script = ("call MainMenu.Button_NewGame\nframes 20\nset score 600\n" + key("Escape") + tap(*EXIT) + "print state\n"
          + key("Escape") + tap(*EXIT) + "print state\n"
          + tap(*EXIT_NO) + "print state\n" + tap(*EXIT) + "print state\n" + tap(*EXIT_YES)
          + "print state\nframes 5\nprint state\n")
lines = run(binary, script, "--prefs", store)
assert len(lines) == 4, f"nothing runs after Yes: {len(lines)} lines"
asked, asked_again, back, asked_after_no = lines
face = lambda state: state["spriteViews"]["sr_smileTiles"]
assert len({tile["color"] for tile in face(asked)}) == 1, "one colour for the face"
assert face(asked_again) == face(asked), "Escape keeps the face"
assert face(asked_after_no) != face(asked), "No draws it anew"
assert shown(asked, "GO_panelExitGame") and hidden(asked, "GO_panelMainMenu", "GO_gameName")
assert shown(back, "GO_panelMainMenu", "GO_gameName") and hidden(back, "GO_panelExitGame")

(later,) = run(binary, "print state\n", "--prefs", store)
assert later["prefs"]["currentScore"] == 600, "Yes saved the game"
assert shown(later, "GO_panelMainMenu_buttonLoadGame")
print("exit_journey: ok")
CHECK
