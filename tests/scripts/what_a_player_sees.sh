#!/usr/bin/env bash
# `print state` shows what a player sees without reading pixels: the background and the on-screen
# buttons' pictures by their sprites' names, the border drawn from its pieces, the colours of the score's texts (the points
# text in the colour of a one-row clearing), and that no on-screen joystick is read.
# Usage: what_a_player_sees.sh path/to/stackfall
set -euo pipefail
binary="$1"
repo="$(cd "$(dirname "$0")/../.." && pwd)"
{ echo "print state"; cat "$repo/docs/scripts/clear-a-row.txt"; } |
    "$binary" --headless | python3 -c '
import json, sys

lines = [json.loads(line) for line in sys.stdin if line.strip()]
menu, landed = lines[0], lines[2]

assert menu["images"]["GO_BG"] == {"sprite": "background", "color": "#ffffff", "enabled": True}, menu["images"]
assert menu["images"]["image_buttonRotateLeft"]["sprite"] == "button_rotate_left", menu["images"]
border = menu["spriteViews"]["sr_boarderTiles"]
assert len(border) == 2 + 2 * 19 + 2 + 10, len(border)
assert all(piece["sprite"].startswith("border_") and piece["color"] == "#8a9bb8" for piece in border), border
assert [piece["sprite"] for piece in border[-12:-10]] == ["border_downleft_0", "border_downright_0"], border[-12:]
assert menu["joysticks"] == {"joystick": None}, menu["joysticks"]
assert set(menu["positions"]) == {"GO_gameName"}, menu["positions"]
assert [menu["toggles"][f"toggle_controls[{i}]"] for i in range(6)] == [True] + [False] * 5, menu["toggles"]
assert set(menu["labelColors"]) == set(menu["texts"]), "a colour for every text"
assert all(menu["labelColors"][f"text_numberOfScore[{i}]"] == "#f2f5ff" for i in range(8)), menu["labelColors"]

assert landed["texts"]["text_addedPoints"] == "+100", landed["texts"]
assert landed["labelColors"]["text_addedPoints"] == "#9ad0ff", landed["labelColors"]
print("what_a_player_sees: ok")
'
