#!/usr/bin/env bash
# Text from outside in a message (a command-line value, a path, a script or replay line, a variable
# SDL quotes) never reaches the terminal as it is: control bytes, C1 controls, direction marks and
# bytes that are no UTF-8 are escaped, and a long value is cut (tests/scripts/support/messages.py).
# Usage: messages.sh path/to/stackfall
set -euo pipefail
stackfall="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data"
python3 "$(dirname "$0")/support/messages.py" "$stackfall" "$work"
