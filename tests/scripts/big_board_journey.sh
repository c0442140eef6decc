#!/usr/bin/env bash
# A game on a larger board (--board 20x40): the grids and the tiles have its size, a figure placed
# in the middle of the top falls the whole height, a full row of the wide board is cleared and
# scores, and the game-over picture stands inside the board. A game saved on it is offered (Load) on
# that board only; a game on 10 x 20 saved on the same store is offered there again.
# Usage: big_board_journey.sh path/to/stackfall
set -euo pipefail
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
PYTHONPATH="$(dirname "$0")/support" python3 - "$1" "$work/store" <<'CHECK'
import sys
from journey import run, cells, shown, hidden

binary, store = sys.argv[1], sys.argv[2]
W, H = 20, 40
# The straight line, placed in row 1, columns 8 to 11; the bottom row full but for those four.
setup = "set nextFigureNumber 3\ncall MainMenu.Button_NewGame\n"
setup += "".join(f"set field {x} {H - 1} 13\n" for x in range(W) if not 8 <= x <= 11)
setup += "call DrawTiles.DrawStaticBlocks\nprint field\nprint tiles\nkey S down\n"
# The fast fall moves it one row every second frame: a field after every frame until it has landed.
script = setup + "frames 1\nprint field\n" * 84 + "key S up\nprint state\nprint field\n"
lines = run(binary, script, "--board", f"{W}x{H}")
start, tiles, falls, (landed, after) = lines[0], lines[1], lines[2:-2], lines[-2:]

field = start["field"]
assert len(field) == H and all(len(row) == W for row in field), "the grid has the board's size"
assert len(tiles["tiles"]) == H and all(len(row) == W for row in tiles["tiles"]), "a tile for every cell"
assert cells(field, lambda c: 1 <= c <= 9) == [(x, 1) for x in range(8, 12)], "placed in the middle of the top"

falling_rows = [sorted({y for _, y in cells(f["field"], lambda c: 1 <= c <= 9)}) for f in falls]
assert [H - 1] in falling_rows, "the line fell to the bottom row: %s" % falling_rows
assert all(rows == [] or len(rows) == 1 for rows in falling_rows), "it stays one row high"
assert landed["score"] == 100, landed["score"]
assert landed["FallStaticBlocks.startYPosForCheckingUp"] == H - 1
assert cells(after["field"], lambda c: c >= 10) == [], "the full row was cleared"

# Topping out: the skull in the middle of the wide board.
top_out = "call MainMenu.Button_NewGame\n" + "".join(f"set field {x} 1 12\n" for x in range(W))
over = run(binary, top_out + "call DrawTiles.SetFigureOnField\nprint field\n", "--board", f"{W}x{H}")[0]["field"]
skull = cells(over, lambda c: c == 99)
assert len(skull) == 56, len(skull)
assert min(x for x, _ in skull) >= 5 and max(x for x, _ in skull) <= 14, "in the middle columns"
# Its tiles in columns 6 to 13 and rows 20 to 30: the picture's block (10 by 13) from column
# (W - 10) / 2 and row 7 + (H - 20) * 27 / 40, as far down in proportion as on 10 x 20.
assert (min(x for x, _ in skull), max(x for x, _ in skull)) == (6, 13), skull
assert (min(y for _, y in skull), max(y for _, y in skull)) == (20, 30), skull
# The test position on the bottom eight rows, in columns 0 to 9.
test = run(binary, "call Arrays.FieldArrayInitialization test\nprint field\n", "--board", f"{W}x{H}")[0]["field"]
blocks = cells(test, lambda c: c != 0)
assert {y for _, y in blocks} == set(range(H - 8, H)) and max(x for x, _ in blocks) == 9, blocks
# The saved game and the board it was played on.
LOAD = "GO_panelMainMenu_buttonLoadGame"
run(binary, "call MainMenu.Button_NewGame\nframes 30\napp background\n", "--board", f"{W}x{H}", "--prefs", store)
assert hidden(run(binary, "print state\n", "--prefs", store)[0], LOAD), "a 20x40 game offered on 10x20"
big = run(binary, "print state\n", "--board", f"{W}x{H}", "--prefs", store)[0]
assert shown(big, LOAD) and big["prefs"]["board"] == f"{W}x{H}", "the 20x40 game not offered on its board"
run(binary, "call MainMenu.Button_NewGame\nframes 30\napp background\n", "--prefs", store)
assert shown(run(binary, "print state\n", "--prefs", store)[0], LOAD), "the 10x20 game not offered"
assert hidden(run(binary, "print state\n", "--board", f"{W}x{H}", "--prefs", store)[0], LOAD)
print("big_board_journey: ok")
CHECK
