#!/usr/bin/env bash
# valgrind (memcheck) over a headless run (a scripted game that clears a row) and a short live
# desktop game (SDL's offscreen driver and its default renderer; a setup starts a game and holds the
# fast fall, the game then plays live for SECONDS, is recorded, and is closed as a desktop session
# ends). Passes when valgrind reports no error and no lost block, but for what
# tools/valgrind-mesa.supp passes over in the graphics libraries, and the recorded live game replays
# to its end.
#   tools/valgrind.sh [SECONDS]     (default 60; the release build: cmake --preset release && cmake --build build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
stackfall="${STACKFALL_BINARY:-build/release/stackfall}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
memcheck=(valgrind --error-exitcode=9 --keep-debuginfo=yes --suppressions=tools/valgrind-mesa.supp --leak-check=full --show-leak-kinds=definite,indirect
          --errors-for-leak-kinds=definite,indirect)
verdict() {
    grep -E 'ERROR SUMMARY|definitely lost|indirectly lost|possibly lost' "$1" | sed 's/^==[0-9]*== */  /'
}

"${memcheck[@]}" "$stackfall" --headless --script docs/scripts/clear-a-row.txt > /dev/null 2> "$work/headless.err" ||
    { cat "$work/headless.err" >&2; echo "valgrind: the headless run has errors" >&2; exit 1; }
echo "valgrind: headless run clean:"
verdict "$work/headless.err"

printf '%s\n' 'call MainMenu.Button_NewGame' 'key DownArrow down' 'frames 120' 'key DownArrow up' > "$work/setup.txt"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data" "${memcheck[@]}" "$stackfall" --setup "$work/setup.txt" --record "$work/live.replay" \
    > /dev/null 2> "$work/desktop.err" &
game=$!
sleep "$seconds"
kill -TERM "$game"
status=0
wait "$game" || status=$?
[ "$status" -eq 0 ] || { cat "$work/desktop.err" >&2; echo "valgrind: the desktop run has errors ($status)" >&2; exit 1; }
echo "valgrind: desktop run clean ($(grep -c '^frames' "$work/live.replay") frame lines recorded in $seconds s):"
verdict "$work/desktop.err"
"$stackfall" --headless --replay "$work/live.replay" > /dev/null || { echo "valgrind: the live game did not replay" >&2; exit 1; }
echo "valgrind: the live game under valgrind replays headless to its end"
