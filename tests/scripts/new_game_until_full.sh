#!/usr/bin/env bash
# A new game left alone: figures fall and land in the middle until one cannot be placed; the game
# then ends: the board shows the skull picture, the game-over panel is up and the game is paused.
# Usage: new_game_until_full.sh path/to/stackfall
set -euo pipefail
stackfall="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "new_game_until_full: $*" >&2; exit 1; }

cat > "$work/script.txt" <<'SCRIPT'
call MainMenu.Button_NewGame
print state
frames 20000
print field
print state
SCRIPT
"$stackfall" --headless --seed 1 --script "$work/script.txt" > "$work/out.txt" 2> "$work/err.txt" ||
    fail "the run failed: $(cat "$work/err.txt")"
[ "$(wc -l < "$work/out.txt")" -eq 3 ] || fail "expected three lines, got: $(cat "$work/out.txt")"

python3 - "$work/out.txt" <<'CHECK' || fail "unexpected output: $(cat "$work/out.txt")"
import json, sys
started, field_line, ended = (json.loads(line) for line in open(sys.argv[1]))
assert started["isPause"] is False and started["isGame"] is True, "the new game runs"
field = field_line["field"]
assert len(field) == 20 and all(len(row) == 10 for row in field), "20 rows of 10 cells"
picture = [(x, y) for y, row in enumerate(field) for x, code in enumerate(row) if code == 99]
assert len(picture) == 56, "the skull on the board: %d cells" % len(picture)
assert all(code == 99 for code in field[9][1:9]) and field[10][2] == 0 and field[10][4] == 99, "the skull's eyes"
assert not any(11 <= code <= 17 for row in field for code in row), "no static block left"
assert ended["isPause"] is True, "the game stopped when the column filled"
assert ended["isGame"] is True
assert ended["log"] == ["GAME OVER"], ended["log"]
assert "GO_panelGameOver" in ended["shown"] and "GO_panelGameButtons" not in ended["shown"]
assert ended["prefs"]["isGameProcess"] == 0
CHECK
echo "new_game_until_full: ok"
