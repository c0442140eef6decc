#!/usr/bin/env bash
# A desktop recording as a game's link: --replay-link prints the link, and --replay plays the link
# (a file holding the whole address, or only its payload) to the same end as the recording. A
# damaged link is refused with a message, exit code 2, before anything runs.
# Usage: replay_link.sh path/to/stackfall
set -euo pipefail
stackfall="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "replay_link: $*" >&2; exit 1; }
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export XDG_DATA_HOME="$work/data"

if "$stackfall" --backend sdl --script /dev/null 2>&1 | grep -q 'no desktop backend'; then
    echo "replay_link: built without SDL, skipped"
    exit 0
fi

# Live: a new game with moves and turns; it plays on in real time until it is told to close.
cat > "$work/setup.txt" << 'SCRIPT'
call MainMenu.Button_NewGame
frames 20
key LeftArrow down
frames 3
key LeftArrow up
key UpArrow down
frames 2
key UpArrow up
SCRIPT
"$stackfall" --setup "$work/setup.txt" --record "$work/game.replay" 2> "$work/live.err" &
game=$!
sleep 3
kill -TERM "$game"
wait "$game" || fail "the live game ended with $?: $(cat "$work/live.err")"
recorded_state="$(sed -n 's/^#@ end-state //p' "$work/game.replay")"
recorded_field="$(sed -n 's/^#@ end-field //p' "$work/game.replay")"
[ -n "$recorded_state" ] || fail "the recording has no end"

"$stackfall" --replay-link "$work/game.replay" > "$work/link.txt" 2> "$work/link.err" ||
    fail "--replay-link ended with $?: $(cat "$work/link.err")"
[ "$(wc -l < "$work/link.txt")" = 1 ] || fail "--replay-link printed more than the link: $(cat "$work/link.txt")"
grep -Eq '^https://[^#]+#watch=U0YB[A-Za-z0-9_-]+$' "$work/link.txt" || fail "no link of a game: $(cat "$work/link.txt")"
sed 's/^.*#watch=//' "$work/link.txt" > "$work/payload.txt"
echo "replay_link: a recording of $(wc -c < "$work/game.replay") bytes is a link of $(wc -c < "$work/link.txt")"

for link in link.txt payload.txt; do
    "$stackfall" --headless --replay "$work/$link" > "$work/out" 2> "$work/err" ||
        fail "the replay of $link ended with $?: $(cat "$work/err")"
    [ "$(sed -n 1p "$work/out")" = "$recorded_field" ] || fail "the replay of $link ended on another field"
    [ "$(sed -n 2p "$work/out")" = "$recorded_state" ] || fail "the replay of $link ended in another state"
done

# A link cut short, and one with characters no link has: refused, saying so.
head -c 200 "$work/link.txt" > "$work/cut.txt"
printf 'https://stackfall.example/play/#watch=U0YB%%00\n' > "$work/garbage.txt"
for bad in cut.txt garbage.txt; do
    status=0
    "$stackfall" --headless --replay "$work/$bad" > "$work/out" 2> "$work/err" || status=$?
    [ "$status" = 2 ] || fail "the damaged link $bad ended with $status"
    grep -q "'.*$bad': the link holds no game" "$work/err" || fail "the damaged link $bad was not refused: $(cat "$work/err")"
    [ ! -s "$work/out" ] || fail "the damaged link $bad ran"
done

# What is no recording has no link.
status=0
"$stackfall" --replay-link "$work/setup.txt" > "$work/out" 2> "$work/err" || status=$?
[ "$status" = 2 ] || fail "--replay-link of a script ended with $status"
grep -q "not a replay written by --record" "$work/err" || fail "--replay-link of a script: $(cat "$work/err")"
status=0
"$stackfall" --replay-link "$work/game.replay" --seed 3 > /dev/null 2> "$work/err" || status=$?
[ "$status" = 2 ] || fail "--replay-link with another option ended with $status"
echo "replay_link: ok"
