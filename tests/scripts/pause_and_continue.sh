#!/usr/bin/env bash
# New game, Escape, Continue by touch: play resumes exactly three seconds later; the pause button
# during the countdown stops it and a new Continue counts from 3 again.
set -euo pipefail
PYTHONPATH="$(dirname "$0")/support" python3 - "$1" <<'CHECK'
import sys
from journey import run, shown, hidden, tap, key, CONTINUE_OR_LOAD, PAUSE_BUTTON

script = ("call MainMenu.Button_NewGame\nframes 10\n" + key("Escape") + "print state\n"
          + tap(*CONTINUE_OR_LOAD) + "print state\n"      # Continue: lifted in the frame before this print
          + "frames 89\nprint state\nframes 1\nprint state\n"
          + key("Escape") + tap(*CONTINUE_OR_LOAD) + "frames 38\nprint state\n"
          + tap(*PAUSE_BUTTON) + "print state\nframes 120\nprint state\n"
          + tap(*CONTINUE_OR_LOAD) + "print state\nframes 90\nprint state\n")
(paused, counting, almost, resumed, counting2, stopped, later, again, resumed2) = run(
    sys.argv[1], script)

assert paused["isPause"] is True
assert shown(paused, "GO_panelMainMenu", "GO_gameName", "GO_panelMainMenu_buttonContinue"), paused["shown"]
assert hidden(paused, "GO_panelMainMenu_buttonLoadGame", "GO_world_field", "GO_panelGameButtons"), paused["shown"]

assert counting["isPause"] is True and shown(counting, "GO_panelTimerCounterAfterPause", "GO_world_field")
assert counting["texts"]["text_timerCount"] == "3", counting["texts"]["text_timerCount"]
assert almost["isPause"] is True and almost["texts"]["text_timerCount"] == "1", "not before three seconds"
colours = {counting["labelColors"]["text_timerCount"], almost["labelColors"]["text_timerCount"]}
assert len(colours) == 2, f"each number in its own colour: {colours}"
assert counting["images"]["image_buttonLeft"]["sprite"] == "button_left", counting["images"]
assert resumed["isPause"] is False and hidden(resumed, "GO_panelTimerCounterAfterPause")

assert counting2["texts"]["text_timerCount"] == "2"
assert stopped["isPause"] is True and hidden(stopped, "GO_panelTimerCounterAfterPause")
assert shown(stopped, "GO_panelMainMenu", "GO_panelMainMenu_buttonContinue")
assert later["isPause"] is True and later["texts"]["text_timerCount"] == "2", "the stopped countdown is over"
assert again["texts"]["text_timerCount"] == "3"
assert resumed2["isPause"] is False
print("pause_and_continue: ok")
CHECK
