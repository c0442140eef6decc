#!/usr/bin/env bash
# Plays docs/scripts/clear-a-row.txt headless and checks the cleared row, the settling and the score.
set -euo pipefail
binary="$1"
repo="$(cd "$(dirname "$0")/../.." && pwd)"
"$binary" --headless --script "$repo/docs/scripts/clear-a-row.txt" | python3 -c '
import json, sys

lines = [json.loads(line) for line in sys.stdin if line.strip()]
assert len(lines) == 5, f"expected 5 printed lines, got {len(lines)}"
moved, landed, settled, final_state, final_field = lines

def cells(field, lo, hi):
    return sorted((x, y) for y, row in enumerate(field) for x, code in enumerate(row) if lo <= code <= hi)

def digits(state):
    return "".join(state["texts"][f"text_numberOfScore[{i}]"] for i in range(8))

# Turned upright and carried to the right wall.
assert cells(moved["field"], 1, 9) == [(9, 0), (9, 1), (9, 2), (9, 3)], cells(moved["field"], 1, 9)

# The landing cleared row 19 only.
assert landed["score"] == 100, landed["score"]
assert landed["countOfDeletingRows"] == 1
assert landed["FallStaticBlocks.startYPosForCheckingUp"] == 19
assert abs(landed["timeMoveDelay"] - 0.75) < 1e-6, landed["timeMoveDelay"]
assert landed["texts"]["text_addedPoints"] == "+100", landed["texts"]["text_addedPoints"]
assert digits(landed) == "00000100", digits(landed)

# Settled: the stack came down one row; the new line waits in row 1.
expected = [[0] * 10 for _ in range(20)]
for x in range(3, 7):
    expected[1][x] = 4
expected[17][9] = 14
expected[18][0] = 16
expected[18][9] = 14
for x in range(4):
    expected[19][x] = 15
expected[19][9] = 14
for name, printed in (("after settling", settled), ("at the end", final_field)):
    assert printed["field"] == expected, name + ": " + json.dumps(printed["field"])

# The points text has gone; the score stays.
assert final_state["texts"]["text_addedPoints"] == "", final_state["texts"]["text_addedPoints"]
assert digits(final_state) == "00000100"
assert final_state["FallStaticBlocks.isFallStaticBlocks"] is True
print("clear-a-row: ok")
'
