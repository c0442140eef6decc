#!/usr/bin/env bash
# The first start on devices set to German, Belarusian and no language: the defaults are stored,
# the language follows the system language where the game speaks it, and the menu offers neither
# Continue nor Load.
set -euo pipefail
PYTHONPATH="$(dirname "$0")/support" python3 - "$1" <<'CHECK'
import sys
from journey import run, shown, hidden, digits

binary = sys.argv[1]
for system, code in (("German", "DE"), ("Belarusian", "EN"), ("", "EN")):
    (state,) = run(binary, "print state\n", "--system-language", system)
    prefs = state["prefs"]
    assert prefs == {"bestResult": 0, "control": 0, "isGameProcess": 0, "isMusic": 1, "isSound": 1,
                     "language": code}, (system, prefs)
    assert state["isPause"] is True and state["isGame"] is False
    assert shown(state, "GO_panelMainMenu", "GO_gameName", "GO_BG"), state["shown"]
    assert hidden(state, "GO_panelMainMenu_buttonContinue", "GO_panelMainMenu_buttonLoadGame", "GO_world_field",
                  "GO_panelGameButtons", "GO_panelScore"), state["shown"]
    assert digits(state, "text_numbers_bestResult") == "00000000"
print("first_start: ok")
CHECK
