#!/usr/bin/env bash
# The same script with the same seed prints the same lines every run; another seed plays another game.
# Usage: script_determinism.sh path/to/stackfall
set -euo pipefail
stackfall="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "script_determinism: $*" >&2; exit 1; }

cat > "$work/script.txt" <<'SCRIPT'
print tiles
call MainMenu.Button_NewGame
frames 40
key DownArrow down
frames 30
key DownArrow up
frames 200 0.05
print field
print tiles
frames 20000
print field
print state
SCRIPT
run() { "$stackfall" --headless --seed "$1" --script "$work/script.txt" > "$2" 2> "$work/err.txt" ||
            fail "seed $1 failed: $(cat "$work/err.txt")"; }
run 5 "$work/a.txt"
run 5 "$work/b.txt"
run 6 "$work/c.txt"
"$stackfall" --headless --seed 5 < "$work/script.txt" > "$work/stdin.txt" || fail "the run from standard input failed"

[ "$(wc -l < "$work/a.txt")" -eq 5 ] || fail "expected five lines, got $(wc -l < "$work/a.txt")"
cmp -s "$work/a.txt" "$work/b.txt" || fail "seed 5 printed different lines on two runs"
cmp -s "$work/a.txt" "$work/stdin.txt" || fail "the script from standard input printed other lines than from the file"
cmp -s "$work/a.txt" "$work/c.txt" && fail "seeds 5 and 6 printed the same game"
echo "script_determinism: ok"
