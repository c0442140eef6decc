#!/usr/bin/env bash
# The title over the menu: one unit left per step, every tile a fresh picture each step, each letter
# one colour, new colours and the start position again after it passes its end; still while the
# menu is hidden.
set -euo pipefail
PYTHONPATH="$(dirname "$0")/support" python3 - "$1" <<'CHECK'
import sys
from journey import run

script = "print state\n" + "frames 5\nprint state\n" * 80 + "call MainMenu.Button_NewGame\nframes 60\nprint state\n"
states = run(sys.argv[1], script)
start = states[0]["NameGameAnimation.startXPos"]
end = states[0]["NameGameAnimation.endXPos"]
xs = [s["positions"]["GO_gameName"]["x"] for s in states[:-1]]
assert xs[0] == start, (xs[0], start)
steps = [round(a - b, 4) for a, b in zip(xs, xs[1:])]
assert all(step >= 0 or abs(b - start) < 1e-4 for step, b in zip(steps, xs[1:])), "only leftwards, or back to the start"
assert min(xs) > end, "it never stands at or beyond its end"
assert any(abs(x - start) < 1e-4 for x in xs[10:]), "it came back to the start"
assert all(abs(x - round(x - start) - start) < 1e-3 for x in xs), "whole units from the start"

def letters(state):
    return [state["spriteViews"][f"letterGroups[{i}]"] for i in range(15)]

for state in states[:-1]:
    for group in letters(state):
        assert len({tile["color"] for tile in group}) == 1, "a letter has one colour"
colour_sets = {tuple(group[0]["color"] for group in letters(s)) for s in states[:-1]}
assert len(colour_sets) >= 2, "new colours after a wrap"
pictures = {tuple(t["sprite"] for group in letters(s) for t in group) for s in states[:-1]}
assert len(pictures) > 10, "the tiles shimmer"
assert states[-1]["positions"]["GO_gameName"] == states[-2]["positions"]["GO_gameName"], "still while hidden"
print("title_journey: ok")
CHECK
