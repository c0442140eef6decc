#!/usr/bin/env bash
# The game where the machine fails it: no display, no audio device, a font setting that names no
# file, a full disk (before the start and in the middle of a game) and a read-only data folder. It
# never crashes: it stops with a clear message where it cannot run at all (no display), and
# otherwise plays on and says once what it cannot do (the preferences not kept: on screen too, in
# the player's language). The full disk and the read-only folder need
# mounts (root, as CI runs); where mounting is not permitted they are skipped, and say so.
# Usage: faults.sh path/to/stackfall
set -euo pipefail
stackfall="$1"
work="$(mktemp -d)"
mounts=()
cleanup() {
    for point in "${mounts[@]}"; do umount "$point" 2> /dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "faults: $*" >&2; exit 1; }
desktop() { env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER="${audio_driver:-dummy}" "$@"; }
count() { grep -c -- "$1" "$2" || true; }

if "$stackfall" --backend sdl --script /dev/null 2>&1 | grep -q 'no desktop backend'; then
    echo "faults: built without SDL, skipped"
    exit 0
fi

# No display: a clear message and exit code 1, for the live game and for a scripted window.
for run in "" "--backend sdl --script /dev/null"; do
    status=0
    # shellcheck disable=SC2086
    env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 XDG_DATA_HOME="$work/nodisplay" "$stackfall" $run \
        > /dev/null 2> "$work/nodisplay.err" || status=$?
    [ "$status" -eq 1 ] || fail "no display: exit code $status for '$run': $(cat "$work/nodisplay.err")"
    grep -q 'set DISPLAY, or run under xvfb-run, or use --headless' "$work/nodisplay.err" ||
        fail "no display: no clear message: $(cat "$work/nodisplay.err")"
done

# No audio device: one line, and the game plays on silent (live, closed as a desktop session ends).
cat > "$work/play.txt" << 'SCRIPT'
call MainMenu.Button_NewGame
frames 60
print pref bestResult
SCRIPT
# The same, first printing what the player sees at the first frame (the notice board), one line.
{ printf 'frames 1\nprint state\n'; cat "$work/play.txt"; } > "$work/told.txt"
live() {  # live NAME [ENV...]: the live game with the setup ($setup, else the one above), closed once it has printed
    local name="$1"
    shift
    env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER="${audio_driver:-dummy}" "$@" "$stackfall" --setup "${setup:-$work/play.txt}" > "$work/$name.out" 2> "$work/$name.err" &
    local game=$!
    for _ in $(seq 1200); do
        grep -q bestResult "$work/$name.out" 2> /dev/null && break
        kill -0 "$game" 2> /dev/null || break
        sleep 0.05
    done
    sleep 0.5
    kill -TERM "$game" 2> /dev/null || true
    wait "$game" || fail "$name: the game ended with $?: $(cat "$work/$name.err")"
    [ -s "$work/$name.out" ] || fail "$name: the game did not play: $(cat "$work/$name.err")"
}
# (ALSA keeps a few allocations of its own when it finds no device, in a library it unloads again.)
audio_driver=nosuchdriver live no-audio XDG_DATA_HOME="$work/no-audio" ASAN_OPTIONS=detect_leaks=0
[ "$(count 'no audio device' "$work/no-audio.err")" -eq 1 ] || fail "no audio: not one line: $(cat "$work/no-audio.err")"

# A font setting that names no file: one line, and the texts in the system's font.
live no-font XDG_DATA_HOME="$work/no-font" STACKFALL_FONT="$work/nowhere.ttf"
[ "$(cat "$work/no-font.out")" = '{"bestResult":0}' ] || fail "missing font: the game did not play"
[ "$(count "STACKFALL_FONT names '$work/nowhere.ttf', which is no font file" "$work/no-font.err")" -eq 1 ] ||
    fail "missing font: not one line: $(cat "$work/no-font.err")"

# The mounts: a full disk (a small tmpfs) and a read-only data folder.
mkdir -p "$work/full" "$work/writable" "$work/readonly"
if ! mount -t tmpfs -o size=64k stackfall-full "$work/full" 2> "$work/mount.err"; then
    echo "faults: mounting is not permitted here ($(head -1 "$work/mount.err")); the full disk and the read-only folder are skipped"
    echo "faults: ok (no display, no audio, missing font)"
    exit 0
fi
mounts+=("$work/full")

# A player's store on a disk that then fills up.
store="$work/full/data/Stackfall/stackfall/preferences.db"
mkdir -p "$(dirname "$store")"
printf '%s\n' 'set pref bestResult int 1500' 'set pref language text DE' |
    "$stackfall" --headless --prefs "$store" > /dev/null || fail "full disk: the store was not made"
dd if=/dev/zero of="$work/full/filler" bs=1k count=200 2> /dev/null || true

# told NAME CODE: the first frame's notice is the pack CODE's sentence that the preferences are not kept.
packs="$(dirname "$0")/../../src/content/lang"
told() {
    python3 - "$packs/$2.json" "$(head -1 "$work/$1.out")" << 'CHECK' || fail "$1: the player was not told on screen: $(head -1 "$work/$1.out")"
import json, sys
pack = json.load(open(sys.argv[1], encoding="utf-8"))
notice = json.loads(sys.argv[2])["notice"]
assert notice == {"icon": "notice_warning", "text": pack["str_notice_settingsNotKept"]}, notice
CHECK
}

# The desktop game starts from what the store holds, in memory, after one line, and tells the
# player on screen, in the language the store holds.
setup="$work/told.txt" live full-desktop XDG_DATA_HOME="$work/full/data"
[ "$(count 'what it holds is read, and the preferences are kept in memory for this run' "$work/full-desktop.err")" -eq 1 ] ||
    fail "full disk, desktop: not one line: $(cat "$work/full-desktop.err")"
[ "$(tail -1 "$work/full-desktop.out")" = '{"bestResult":1500}' ] || fail "full disk, desktop: the best result was not read"
told full-desktop DE

# --prefs names a file that cannot be opened for writing: refused before the start, with the reason.
status=0
"$stackfall" --headless --prefs "$store" < /dev/null 2> "$work/full-prefs.err" || status=$?
[ "$status" -eq 2 ] || fail "full disk, --prefs: exit code $status"
grep -q "cannot keep the preferences in $store: .*No space left on device" "$work/full-prefs.err" ||
    fail "full disk, --prefs: no clear message: $(cat "$work/full-prefs.err")"

# The disk fills up in the middle of a game: it plays on, saves fail, one line says so.
rm -f "$work/full/filler"
coproc GAME { "$stackfall" --headless --prefs "$store" 2> "$work/full.err"; }
printf '%s\n' 'call MainMenu.Button_NewGame' 'frames 30' 'app background' 'print pref isGameProcess' >&"${GAME[1]}"
read -r first <&"${GAME[0]}"
[ "$first" = '{"isGameProcess":1}' ] || fail "full disk later: the game did not start: $first"
dd if=/dev/zero of="$work/full/filler" bs=1k count=200 2> /dev/null || true
for _ in $(seq 20); do
    printf '%s\n' 'call MainMenu.Button_Continue' 'frames 100' 'app background' >&"${GAME[1]}"
done
printf '%s\n' 'call Options.ChangeToggleSound' 'frames 2' 'print pref isSound' 'print state' >&"${GAME[1]}"
read -r last <&"${GAME[0]}"
read -r state <&"${GAME[0]}"
exec {GAME[1]}>&-
wait "$GAME_PID" || true
[ "$last" = '{"isSound":0}' ] || fail "full disk later: the game did not play on: $last"
[ "$(count 'cannot save the preferences in' "$work/full.err")" -eq 1 ] ||
    fail "full disk later: not one line about saving: $(cat "$work/full.err")"
# On screen too, in the store's language, and back each time the menu is (never over the controls).
python3 - "$packs/DE.json" "$state" << 'CHECK' || fail "full disk later: not told on screen: $state"
import json, sys
pack = json.load(open(sys.argv[1], encoding="utf-8"))
assert json.loads(sys.argv[2])["notice"] == {"icon": "notice_warning", "text": pack["str_notice_settingsNotSaved"]}
CHECK

# A read-only data folder at the start of the desktop game: what it holds in memory, one line.
mkdir -p "$work/writable/Stackfall/stackfall"
printf '%s\n' 'set pref bestResult int 700' 'set pref language text UA' |
    "$stackfall" --headless --prefs "$work/writable/Stackfall/stackfall/preferences.db" > /dev/null
mount --bind "$work/writable" "$work/readonly" && mounts=("$work/readonly" "${mounts[@]}")
mount -o remount,ro,bind "$work/readonly" || fail "read-only: the bind mount cannot be made read-only"
setup="$work/told.txt" live read-only XDG_DATA_HOME="$work/readonly"
[ "$(count 'cannot write it (Read-only file system); what it holds is read, and the preferences are kept in memory' "$work/read-only.err")" -eq 1 ] ||
    fail "read-only folder: not one line: $(cat "$work/read-only.err")"
[ "$(tail -1 "$work/read-only.out")" = '{"bestResult":700}' ] || fail "read-only folder: the best result was not read"
told read-only UA

# (A folder cannot turn read-only under the running game: the kernel refuses to remount it while
# the game holds its file open for writing. Writes that fail in the middle of a game are the full
# disk's case above.)
echo "faults: ok"
