#!/usr/bin/env bash
# The driver answers each print at once, so another program can play through a pipe: it reads the
# state, decides, and sends the next command.
# Usage: script_pipe.sh path/to/stackfall
set -euo pipefail
stackfall="$1"
fail() { echo "script_pipe: $*" >&2; exit 1; }

coproc GAME { "$stackfall" --headless --seed 2; }
ask() {  # sends the commands, then reads one answer line (waiting at most 30 s so a hang fails)
    printf '%s\n' "$@" >&"${GAME[1]}"
    IFS= read -r -t 30 answer <&"${GAME[0]}" || fail "no answer to: $*"
}

ask 'call MainMenu.Button_NewGame' 'print state'
grep -q '"isPause":false' <<< "$answer" || fail "the game did not start: $answer"
# Hold the fast fall until the state says the first figure has landed and a second was placed.
landed=no
for _ in $(seq 1 60); do
    ask 'set isPressedDownKey true' 'frames 2' 'print field'
    if grep -q '1[1-7]' <<< "$answer"; then landed=yes; break; fi
done
[ "$landed" = yes ] || fail "no figure landed: $answer"
exec {GAME[1]}>&-
wait "$GAME_PID" || fail "the driver exited with $?"
echo "script_pipe: ok"
