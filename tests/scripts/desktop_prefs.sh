#!/usr/bin/env bash
# Where the desktop game keeps its preferences: preferences.db in the user's data folder
# (XDG_DATA_HOME/Stackfall/stackfall); in memory, after one warning, when that place cannot be had
# or used; and --prefs refused with exit code 2 before a window opens, as in a headless run.
# Usage: desktop_prefs.sh path/to/stackfall
set -euo pipefail
stackfall="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "desktop_prefs: $*" >&2; exit 1; }
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

if "$stackfall" --backend sdl --script /dev/null 2>&1 | grep -q 'no desktop backend'; then
    echo "desktop_prefs: built without SDL, skipped"
    exit 0
fi

# shot NAME [OPTION...]: a screenshot run (the main menu of a first start); its standard error in NAME.err.
shot() {
    local name="$1"
    shift
    "$stackfall" --screenshot "$work/$name.png" --frames 2 "$@" 2> "$work/$name.err" ||
        fail "$name: the run failed: $(cat "$work/$name.err")"
    [ -s "$work/$name.png" ] || fail "$name: no screenshot"
}

# The data folder: made by the game, the store in it, no warning.
XDG_DATA_HOME="$work/data" shot data-folder
prefs="$work/data/Stackfall/stackfall/preferences.db"
[ "$(sqlite3 "$prefs" "SELECT value FROM preferences WHERE key = 'isGameProcess'")" = 0 ] ||
    fail "no isGameProcess 0 in $prefs"
grep -q 'preferences' "$work/data-folder.err" && fail "a warning about the preferences: $(cat "$work/data-folder.err")"

# An empty XDG_DATA_HOME counts as unset, and a relative one is no data folder (the XDG rules): the
# store goes to HOME's .local/share (an empty one taken as it stood made /Stackfall at the root).
mkdir "$work/home" "$work/here"
for xdg in "" "relative/data"; do
    rm -rf "$work/home/.local"
    (cd "$work/here" && HOME="$work/home" XDG_DATA_HOME="$xdg" shot "xdg-${xdg%%/*}")
    [ -f "$work/home/.local/share/Stackfall/stackfall/preferences.db" ] ||
        fail "XDG_DATA_HOME='$xdg': no store in HOME's .local/share: $(cat "$work/xdg-${xdg%%/*}.err")"
    [ -z "$(ls -A "$work/here")" ] || fail "XDG_DATA_HOME='$xdg': a folder was made where the game ran: $(ls "$work/here")"
done

# No data folder to be had (XDG_DATA_HOME is a file), or no store to be had in it: memory, one line.
echo "not a folder" > "$work/a-file"
XDG_DATA_HOME="$work/a-file" shot no-folder
[ "$(grep -c 'the preferences are kept in memory for this run' "$work/no-folder.err")" -eq 1 ] ||
    fail "no single warning when there is no data folder: $(cat "$work/no-folder.err")"
[ "$(cat "$work/a-file")" = "not a folder" ] || fail "the file in the way was changed"
mkdir -p "$work/blocked/Stackfall/stackfall/preferences.db"
XDG_DATA_HOME="$work/blocked" shot folder-in-the-way
grep -q "cannot keep the preferences in $work/blocked/Stackfall/stackfall/preferences.db: it is a folder; the preferences are kept in memory for this run" \
    "$work/folder-in-the-way.err" || fail "no warning for a folder in the way: $(cat "$work/folder-in-the-way.err")"
[ -d "$work/blocked/Stackfall/stackfall/preferences.db" ] || fail "the folder in the way was changed"

# --prefs names the file on the desktop too, and a bad one stops the game before it starts.
XDG_DATA_HOME="$work/unused" shot named --prefs "$work/named.db"
[ "$(sqlite3 "$work/named.db" "SELECT value FROM preferences WHERE key = 'isGameProcess'")" = 0 ] ||
    fail "no isGameProcess 0 in the --prefs file"
[ -e "$work/unused" ] && fail "the data folder was made although --prefs named the file"
status=0
"$stackfall" --screenshot "$work/refused.png" --frames 2 --prefs "$work/missing/prefs.db" 2> "$work/refused.err" ||
    status=$?
[ "$status" -eq 2 ] || fail "a --prefs in a missing folder gave exit status $status"
grep -qx "stackfall: cannot keep the preferences in $work/missing/prefs.db: the folder $work/missing does not exist" \
    "$work/refused.err" || fail "no message for a --prefs in a missing folder: $(cat "$work/refused.err")"
[ -e "$work/refused.png" ] && fail "the game ran"
# A file the run writes is never its store: not the --prefs file, not the data folder's file (made
# by the store as the game starts), not by another name; the store is left a store.
status=0
"$stackfall" --prefs "$work/named.db" --screenshot "$work/named.db" --frames 2 2> "$work/clash.err" || status=$?
[ "$status" -eq 2 ] && grep -qxF "stackfall: cannot write the screenshot '$work/named.db': it is the preference store's file ('$work/named.db') or its journal"     "$work/clash.err" || fail "a screenshot over the --prefs file: status $status: $(cat "$work/clash.err")"
mkdir -p "$work/fresh/Stackfall/stackfall"
for record in "$work/fresh/Stackfall/stackfall/preferences.db" "$work/fresh/Stackfall/stackfall/preferences.db-wal"; do
    status=0
    XDG_DATA_HOME="$work/fresh" "$stackfall" --record "$record" 2> "$work/clash.err" || status=$?
    [ "$status" -eq 2 ] && grep -q "cannot write the replay .*: it is the preference store's file" "$work/clash.err" ||
        fail "--record $record: status $status: $(cat "$work/clash.err")"
done
[ "$(sqlite3 "$work/named.db" "SELECT value FROM preferences WHERE key = 'isGameProcess'")" = 0 ] ||
    fail "the --prefs file is no longer the store"
sqlite3 "$work/fresh/Stackfall/stackfall/preferences.db" "SELECT count(*) FROM preferences" > /dev/null ||
    fail "the data folder's file is no store"
echo "desktop_prefs: ok"
