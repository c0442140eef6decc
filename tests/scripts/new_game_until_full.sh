#!/usr/bin/env bash
# A new game left alone: figures fall and land in the middle until one cannot be placed; the field
# then holds a stack of static blocks reaching the top and the game is paused.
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
static = [(x, y) for y, row in enumerate(field) for x, code in enumerate(row) if 11 <= code <= 17]
assert len(static) >= 30, "a stack of static blocks"
assert all(code == 0 or 1 <= code <= 7 or 11 <= code <= 17 for row in field for code in row), "only cell codes"
assert any(field[1][x] != 0 for x in range(3, 7)), "the stack reaches the spawn rows"
assert ended["isPause"] is True, "the game stopped when the column filled"
assert ended["isGame"] is True
CHECK
echo "new_game_until_full: ok"
