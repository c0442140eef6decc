#!/usr/bin/env bash
# Replays of the desktop game played live: --record writes the seed, the preferences it started
# from and every frame with its step; --replay plays it again, headless or in the window, to the same
# end, and says so when a replay goes another way (exit code 3).
# Usage: replay.sh path/to/stackfall
set -euo pipefail
stackfall="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "replay: $*" >&2; exit 1; }
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export XDG_DATA_HOME="$work/data"

if "$stackfall" --backend sdl --script /dev/null 2>&1 | grep -q 'no desktop backend'; then
    echo "replay: built without SDL, skipped"
    exit 0
fi

# A store from an earlier game: a best result and a saved game to load.
cat > "$work/earlier.txt" << 'SCRIPT'
set nextFigureNumber 3
call MainMenu.Button_NewGame
frames 200
app background
SCRIPT
"$stackfall" --headless --prefs "$work/prefs.db" --script "$work/earlier.txt" > /dev/null ||
    fail "the earlier game did not run"

# Live: the setup loads the saved game and holds the fast fall; the game then plays on in real time
# until it is told to close.
cat > "$work/setup.txt" << 'SCRIPT'
call MainMenu.Button_LoadGame
frames 100
key DownArrow down
frames 1
SCRIPT
"$stackfall" --setup "$work/setup.txt" --prefs "$work/prefs.db" --record "$work/game.replay" 2> "$work/live.err" &
game=$!
sleep 3
kill -TERM "$game"
wait "$game" || fail "the live game ended with $?: $(cat "$work/live.err")"
grep -q '^#@ replay 2$' "$work/game.replay" || fail "no replay written"
grep -q '^#@ pref \["field_0_0","int",' "$work/game.replay" || fail "the saved game is not in the replay's start"
grep -q '^#@ position {.*"countdown":true' "$work/game.replay" || fail "the loaded game is not in the replay as its position"
! grep -Eq '^(call|set) ' "$work/game.replay" || fail "the setup's lines are in the replay as they were"
grep -Eq '^frames 1 0\.0[0-9]+$' "$work/game.replay" || fail "no live frame with its own step"
grep -q '^app background$' "$work/game.replay" || fail "the closing notice is not in the replay"
recorded_state="$(sed -n 's/^#@ end-state //p' "$work/game.replay")"
recorded_field="$(sed -n 's/^#@ end-field //p' "$work/game.replay")"
[ -n "$recorded_state" ] || fail "the replay has no end"

# Headless: at once, the same end; the player's store is not touched.
cp "$work/prefs.db" "$work/prefs.before"
"$stackfall" --headless --replay "$work/game.replay" > "$work/headless.out" 2> "$work/headless.err" ||
    fail "the headless replay ended with $?: $(cat "$work/headless.err")"
[ "$(sed -n 1p "$work/headless.out")" = "$recorded_field" ] || fail "the headless replay ended on another field"
[ "$(sed -n 2p "$work/headless.out")" = "$recorded_state" ] || fail "the headless replay ended in another state"
cmp -s "$work/prefs.db" "$work/prefs.before" || fail "the replay changed the preference file"

# In the window, at the recorded pace: the same end.
"$stackfall" --replay "$work/game.replay" > "$work/window.out" 2> "$work/window.err" ||
    fail "the replay in the window ended with $?: $(cat "$work/window.err")"
cmp -s "$work/window.out" "$work/headless.out" || fail "the replay in the window ended elsewhere"

# Closed while it is watched (here told to end, as a closed window is): the watcher stopped it, the
# game did not go another way. The same 3 s game, stopped after one.
"$stackfall" --replay "$work/game.replay" > /dev/null 2> "$work/stopped.err" &
watched=$!
sleep 1
kill -TERM "$watched"
status=0
wait "$watched" || status=$?
[ "$status" -eq 0 ] && grep -q "^stackfall: the replay was stopped after frame [0-9]* of [0-9]*; it went as the recorded game did until then$" "$work/stopped.err" ||
    fail "a replay stopped while watched: exit $status, $(head -c 300 "$work/stopped.err")"

# Closed while its setup's frames still run (as a slow machine, or valgrind, may close it): the
# record holds the frames that ran, not the rest of the setup's, and replays to the same end.
printf '%s\n' 'frames 1000000' > "$work/long.txt"
"$stackfall" --setup "$work/long.txt" --record "$work/cut.replay" 2> "$work/cut-live.err" &
game=$!
sleep 2
kill -TERM "$game"
wait "$game" || fail "the game closed during its setup ended with $?: $(cat "$work/cut-live.err")"
ended="$(sed -n 's/^#@ end //p' "$work/cut.replay")"
[ -n "$ended" ] && [ "$ended" -lt 1000000 ] || fail "the setup's frames were not cut short (end: '$ended')"
! grep -q '^frames 1000000$' "$work/cut.replay" || fail "the record holds setup frames that never ran"
"$stackfall" --headless --replay "$work/cut.replay" > /dev/null 2> "$work/cut.err" ||
    fail "a game closed during its setup did not replay ($?): $(cat "$work/cut.err")"

# A replay whose input was changed goes another way: exit code 3, and why.
sed 's/^key DownArrow down$/key RightArrow down/' "$work/game.replay" > "$work/changed.replay"
status=0
"$stackfall" --headless --replay "$work/changed.replay" > /dev/null 2> "$work/changed.err" || status=$?
[ "$status" -eq 3 ] || fail "a changed replay gave exit code $status"
grep -q 'the replay went another way than the recorded game: after frame 150 the state differs' "$work/changed.err" ||
    fail "no word of where the changed replay went another way: $(cat "$work/changed.err")"

# A recorded end nested deeper than any game writes (50,000 levels) is refused with why, before it
# is compared: no crash.
python3 -c 'import sys; deep = "[" * 50000 + "]" * 50000
for line in open(sys.argv[1]): print("#@ end-state {\"deep\":%s}" % deep if line.startswith("#@ end-state ") else line, end="")' \
    "$work/game.replay" > "$work/deep.replay"
status=0
"$stackfall" --headless --replay "$work/deep.replay" > /dev/null 2> "$work/deep.err" || status=$?
[ "$status" -eq 2 ] || fail "a replay with a deep end gave exit code $status"
grep -q "the recorded state at the end cannot be read: it is nested deeper than 16 levels" "$work/deep.err" ||
    fail "no word of the deep end: $(head -c 300 "$work/deep.err")"

# The board is in the replay's start: a game on a larger board plays back on it; a replay written
# before the board was recorded plays on 10 x 20; a board the game cannot play is refused.
grep -q '^#@ board 10x20$' "$work/game.replay" || fail "the replay does not name its board"
grep -v '^#@ board ' "$work/game.replay" > "$work/old.replay"
"$stackfall" --headless --replay "$work/old.replay" > "$work/old.out" 2> "$work/old.err" ||
    fail "a replay without its board ended with $?: $(cat "$work/old.err")"
cmp -s "$work/old.out" "$work/headless.out" || fail "a replay without its board ended elsewhere"
"$stackfall" --board 20x40 --record "$work/big.replay" 2> "$work/big-live.err" &
game=$!
sleep 2
kill -TERM "$game"
wait "$game" || fail "the live game on 20x40 ended with $?: $(cat "$work/big-live.err")"
grep -q '^#@ board 20x40$' "$work/big.replay" || fail "the replay does not name the board 20x40"
"$stackfall" --headless --replay "$work/big.replay" > "$work/big.out" 2> "$work/big.err" ||
    fail "the replay on 20x40 ended with $?: $(cat "$work/big.err")"
python3 -c 'import json, sys; f = json.loads(open(sys.argv[1]).readline())["field"]; assert len(f) == 40 and len(f[0]) == 20, (len(f), len(f[0]))' \
    "$work/big.out" || fail "the replay did not play on the board 20x40"
sed 's/^#@ board 20x40$/#@ board 9x20/' "$work/big.replay" > "$work/small.replay"
status=0
"$stackfall" --headless --replay "$work/small.replay" > /dev/null 2> "$work/small.err" || status=$?
[ "$status" -eq 2 ] || fail "a replay on a board of 9x20 gave exit code $status"
grep -q "the replay's board: --board 9x20: a board is 10x20 at least" "$work/small.err" ||
    fail "no word of the replay's board: $(cat "$work/small.err")"

# A replay holds only a played game: a line that acts otherwise (a screenshot over the preference
# file, a link set and opened, the store's host set) refuses the whole replay before anything
# runs, in the window too: exit code 2, the line named, nothing written or opened.
mkdir -p "$work/bin"
printf '#!/bin/sh\necho "$@" >> "%s/opened"\n' "$work" > "$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
cp "$work/prefs.db" "$work/prefs.before"
head -n "$(grep -n '^frames' "$work/game.replay" | head -1 | cut -d: -f1)" "$work/game.replay" > "$work/head.replay"
while IFS='|' read -r name lines; do
    { cat "$work/head.replay"; printf '%b' "$lines"; } > "$work/$name.replay"
    status=0
    PATH="$work/bin:$PATH" "$stackfall" --replay "$work/$name.replay" > "$work/$name.out" 2> "$work/$name.err" || status=$?
    [ "$status" -eq 2 ] || fail "a replay with $name gave exit code $status: $(cat "$work/$name.err")"
    grep -q "replay line [0-9]*: a replay holds only a played game's frames and input" "$work/$name.err" ||
        fail "no word of the line a replay with $name cannot hold: $(cat "$work/$name.err")"
    [ ! -s "$work/$name.out" ] || fail "a replay with $name ran: $(head -c 300 "$work/$name.out")"
done << CASES
screenshot|frames 5\nscreenshot $work/prefs.db\nframes 5\n
link|set About.str_urlPrivacyPolicy https://elsewhere.example/\ncall About.Button_PrivacyPolicy\nframes 5\n
host|set About.str_storeWebHost elsewhere.example\ncall About.Button_ShareTheGame\nframes 5\n
CASES
cmp -s "$work/prefs.db" "$work/prefs.before" || fail "a replay wrote over the preference file"
[ ! -e "$work/opened" ] || fail "a replay opened $(cat "$work/opened")"

# The recorded player's own taps on the privacy policy (About, then its first link) play as they
# were, but a replay watched in the window opens no link on the watcher's desktop.
{ printf '#@ replay 2\n#@ seed 4\n#@ system-language "English"\n'
  printf 'frames 5\npointer down 540 1228 1\npointer up 540 1228 1\nframes 5\n'
  printf 'pointer down 540 1152 1\npointer up 540 1152 1\nframes 5\n'; } > "$work/privacy.replay"
PATH="$work/bin:$PATH" "$stackfall" --replay "$work/privacy.replay" > "$work/privacy.out" 2> "$work/privacy.err" ||
    fail "the replay of the privacy policy's taps ended with $?: $(cat "$work/privacy.err")"
sed -n 2p "$work/privacy.out" | grep -qF '"openedUrls":["https://stackfall.example/privacy"]' ||
    fail "the replay's taps did not reach the privacy policy: $(sed -n 2p "$work/privacy.out" | head -c 300)"
[ ! -e "$work/opened" ] || fail "a replay in the window opened $(cat "$work/opened")"

# A position the game cannot take is refused the same way, before the game's first frame.
while IFS='|' read -r name position said; do
    { cat "$work/head.replay"; echo "#@ position $position"; } > "$work/$name.replay"
    status=0
    "$stackfall" --headless --replay "$work/$name.replay" > "$work/$name.out" 2> "$work/$name.err" || status=$?
    [ "$status" -eq 2 ] || fail "a position with $name gave exit code $status"
    grep -qF "a position the game cannot take: $said" "$work/$name.err" ||
        fail "no word of the position's $name: $(cat "$work/$name.err")"
    [ ! -s "$work/$name.out" ] || fail "a replay with a position of $name ran"
done << 'CASES'
figure|{"next":7}|the next figure is a figure index, 0 to 6
panel|{"shown":{"GO_nowhere":true}}|the game has no panel 'GO_nowhere'
CASES

# Files that never end or never begin: a device of endless zeros is no replay (read no further than
# a line's cap), a named pipe nobody writes to is read as empty (not waited on for ever), a pipe
# with a writer is read as it writes.
mkfifo "$work/fifo"
for source in /dev/zero "$work/fifo"; do
    status=0
    timeout 60 "$stackfall" --headless --replay "$source" > /dev/null 2> "$work/source.err" || status=$?
    [ "$status" -eq 2 ] || fail "--replay $source gave exit code $status: $(head -c 300 "$work/source.err")"
    grep -q "no '#@ replay 2' line: not a replay written by --record" "$work/source.err" ||
        fail "no word that $source is no replay: $(head -c 300 "$work/source.err")"
done
timeout 60 "$stackfall" --headless --replay <(cat "$work/game.replay") > "$work/piped.out" ||
    fail "a replay through a pipe ended with $?"
cmp -s "$work/piped.out" "$work/headless.out" || fail "a replay through a pipe ended elsewhere"

# What is no replay, and options a replay does not take: exit code 2.
status=0
"$stackfall" --headless --replay "$work/setup.txt" 2> "$work/not.err" || status=$?
[ "$status" -eq 2 ] || fail "a script taken for a replay gave exit code $status"
grep -q "not a replay written by --record" "$work/not.err" || fail "no word that it is no replay: $(cat "$work/not.err")"
for extra in "--seed 3" "--prefs $work/prefs.db" "--script $work/setup.txt" "--board 20x40"; do
    status=0
    # shellcheck disable=SC2086
    "$stackfall" --headless --replay "$work/game.replay" $extra > /dev/null 2>&1 || status=$?
    [ "$status" -eq 2 ] || fail "--replay with $extra gave exit code $status"
done
status=0
"$stackfall" --headless --record "$work/x.replay" < /dev/null > /dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "--record of a headless run gave exit code $status"

# A replay is written only into a new file: the one written above is not written over. A run that
# cannot start (no video to be had) leaves no empty file behind, which would refuse the next try.
before="$(md5sum < "$work/game.replay")"
status=0
"$stackfall" --record "$work/game.replay" < /dev/null > /dev/null 2> "$work/again.err" || status=$?
[ "$status" -eq 2 ] && grep -q "there is a file of that name already" "$work/again.err" ||
    fail "--record over a replay: exit code $status: $(cat "$work/again.err")"
[ "$(md5sum < "$work/game.replay")" = "$before" ] || fail "--record wrote over a replay"
status=0
SDL_VIDEODRIVER=none "$stackfall" --record "$work/never.replay" < /dev/null > /dev/null 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "--record with no video to be had gave exit code $status"
[ -e "$work/never.replay" ] && fail "a run that did not start left its replay file"

# Standard output closed (`>&-`), the preferences in memory (no store file opened first): the
# setup's prints do not go into the replay, which plays.
echo "not a folder" > "$work/a-file"
printf 'call MainMenu.Button_NewGame\nframes 3\nprint state\nprint field\nset pref setupRan int 1\n' > "$work/prints.txt"
XDG_DATA_HOME="$work/a-file" "$stackfall" --setup "$work/prints.txt" --record "$work/closed.replay" >&- 2> "$work/closed.err" &
game=$!
for _ in $(seq 600); do  # a bound on liveness: until the setup's last line is recorded
    grep -q 'setupRan' "$work/closed.replay" 2> /dev/null && break
    sleep 0.05
done
kill -TERM "$game"
wait "$game" || fail "the game with its output closed ended with $?: $(cat "$work/closed.err")"
grep -q '^{' "$work/closed.replay" && fail "printed lines went into the replay"
"$stackfall" --headless --replay "$work/closed.replay" > /dev/null 2> "$work/closed-replay.err" ||
    fail "the replay recorded with its output closed does not play: $(cat "$work/closed-replay.err")"
echo "replay: ok"
