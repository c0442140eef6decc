#!/usr/bin/env bash
# The desktop game asked to end by a signal ends as when its window closes, with its closing save:
# SIGHUP (its terminal closed) as SIGTERM (a session logging out) and SIGINT (Ctrl+C in a terminal;
# a job a script starts in the background ignores SIGINT, and the game keeps a signal it was started
# to ignore, as under `nohup`: so it is started with SIGINT at the system's default, as a terminal
# starts it). The game
# runs in an X server with SDL's own choices, its store in a --prefs file; a setup starts a game
# and moves the falling figure, so that only a save at the end holds it where it went. Its standard
# output gone (a pipe whose reader ended) does not end it. A signal that comes while the game starts
# ends it as well, with the store whole.
# Usage: desktop_signals.sh path/to/stackfall
set -euo pipefail
stackfall="$(realpath "$1")"
fail() { echo "desktop_signals: $*" >&2; exit 1; }
for tool in Xvfb sqlite3; do
    command -v "$tool" > /dev/null || { echo "desktop_signals: no $tool, skipped"; exit 0; }
done
if SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$stackfall" --backend sdl --script /dev/null 2>&1 |
    grep -q 'no desktop backend'; then
    echo "desktop_signals: built without SDL, skipped"
    exit 0
fi
source "$(dirname "$0")/support/in_xvfb.sh"
in_xvfb 1080x1920x24 "$0" "$stackfall"

work="$(mktemp -d)"
game=
trap '[ -n "$game" ] && kill -9 "$game" 2> /dev/null; rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy  # no sound is wanted here
# The exit status is what this test reads. In the sanitizer build the leak checker's own tracer now
# and then crashes at the exit of a desktop game on a loaded machine (docs/reliability.md), which
# would stand for the game's status; the other desktop tests check the game for leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export XDG_DATA_HOME="$work/data"

cat > "$work/setup.txt" << 'SCRIPT'
call MainMenu.Button_NewGame
frames 3
key LeftArrow down
frames 2
key LeftArrow up
frames 2
key LeftArrow down
frames 2
key LeftArrow up
frames 2
print state
set pref setupRan int 1
SCRIPT

# The saved game in FILE: its score and every cell; "none" before a game is saved.
saved() {
    sqlite3 -cmd '.timeout 5000' "$1" \
        "SELECT COALESCE((SELECT value FROM preferences WHERE key = 'currentScore'), 'none') || ' ' ||
                COALESCE((SELECT group_concat(value, '') FROM (SELECT value FROM preferences
                          WHERE key LIKE 'field\_%' ESCAPE '\' ORDER BY key)), '')"
}

# SIGINT at the system's default, then the command.
as_from_a_terminal() {
    exec python3 -c 'import os, signal, sys; signal.signal(signal.SIGINT, signal.SIG_DFL); os.execv(sys.argv[1], sys.argv[1:])' "$@"
}

# NAME SIGNAL OUTPUT: the game's standard output to OUTPUT ("gone": a pipe nobody reads any more).
while read -r name signal output; do
    prefs="$work/$name.db"
    if [ "$output" = gone ]; then
        "$stackfall" --setup "$work/setup.txt" --prefs "$prefs" > >(exit 0) 2> "$work/$name.err" &
    elif [ "$signal" = INT ]; then
        as_from_a_terminal "$stackfall" --setup "$work/setup.txt" --prefs "$prefs" > "$work/$name.out" 2> "$work/$name.err" &
    else
        "$stackfall" --setup "$work/setup.txt" --prefs "$prefs" > "$work/$name.out" 2> "$work/$name.err" &
    fi
    game=$!
    for _ in $(seq 1200); do  # a bound on liveness: until the setup has run
        [ -f "$prefs" ] && [ "$(sqlite3 -cmd '.timeout 5000' "$prefs" \
            "SELECT value FROM preferences WHERE key = 'setupRan'")" = 1 ] && break
        kill -0 "$game" 2> /dev/null || fail "$name: the game ended before its setup ran: $(cat "$work/$name.err")"
        sleep 0.05
    done
    before="$(saved "$prefs")"
    [ "${before%% *}" != none ] || fail "$name: New Game saved no game"
    kill -"$signal" "$game"
    status=0
    wait "$game" || status=$?
    game=
    [ "$status" -eq 0 ] || fail "$name: the game ended with $status, not 0: $(cat "$work/$name.err")"
    after="$(saved "$prefs")"
    [ "$after" != "$before" ] || fail "$name: the game as it stood was not saved at the end"
done << TABLE
hangup HUP file
term TERM file
interrupt INT file
hangup-output-gone HUP gone
TABLE

# At once after the start, before the window is open: the game ends well and its store opens.
for signal in HUP TERM; do
    prefs="$work/start-$signal.db"
    "$stackfall" --setup "$work/setup.txt" --prefs "$prefs" > /dev/null 2> "$work/start-$signal.err" &
    game=$!
    # Not before the shell's copy that starts the game has become the game: that copy still holds
    # this script's exit trap, and a signal there would run it (taking the work folder away).
    for _ in $(seq 1000); do
        [ "$(readlink "/proc/$game/exe" 2> /dev/null)" = "$stackfall" ] && break
        kill -0 "$game" 2> /dev/null || break
        sleep 0.01
    done
    sleep "0.$(( RANDOM % 3 ))"
    kill -"$signal" "$game" 2> /dev/null || true
    status=0
    wait "$game" 2> /dev/null || status=$?  # (the shell would say the signal ended it)
    game=
    # Before the game has caught the signals (its first moments) the system's default ends it.
    case "$status" in 0 | 129 | 143) ;; *) fail "SIG$signal at the start: exit status $status: $(cat "$work/start-$signal.err")" ;; esac
    if [ -f "$prefs" ]; then
        sqlite3 "$prefs" 'PRAGMA quick_check' | grep -qx ok || fail "SIG$signal at the start: the store is not whole"
    fi
done
echo "desktop_signals: ok"
