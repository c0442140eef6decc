# What the tests of the desktop window's life share (sourced; needs $stackfall, $work, fail()). The
# game runs as README starts it, `stackfall --setup docs/scripts/test-position.txt`, with SDL's own
# choice of renderer, its store in $work/data. A background notice saves the game as it stands and
# pauses it (the main menu comes back): a test sees the notice in both. Play saves the game too, at
# New Game and at each landing, so a test moves the falling figure before the player leaves: only a
# save at the leaving holds the figure where it went.
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
position="$repo/docs/scripts/test-position.txt"
store="$work/data/Stackfall/stackfall/preferences.db"
game=
window=

# Starts the game on the test position and finds its window, once SDL has made it for good (for an
# OpenGL renderer SDL makes the window again, about 120 ms after the start).
start_game() {
    rm -rf "$work/data"
    XDG_DATA_HOME="$work/data" "$stackfall" --setup "$position" 2> "$work/game.err" &
    game=$!
    timeout 60 xdotool search --sync --name '^Stackfall$' > /dev/null || fail "no window: $(cat "$work/game.err")"
    sleep 1.5
    window="$(timeout 60 xdotool search --sync --onlyvisible --name '^Stackfall$' | head -1)"
    [ -n "$window" ] || fail "no window: $(cat "$work/game.err")"
}

# The saved game: "SCORE CELLS" (CELLS: every cell's code, in the store's order); "none" before the
# store holds a score; a new game's board is all 0.
saved() {
    [ -f "$store" ] || { echo none; return; }
    sqlite3 -cmd '.timeout 5000' "$store" \
        "SELECT COALESCE((SELECT value FROM preferences WHERE key = 'currentScore'), 'none') || ' ' ||
                COALESCE((SELECT group_concat(value, '') FROM (SELECT value FROM preferences
                          WHERE key LIKE 'field\_%' ESCAPE '\' ORDER BY key)), '')" ||
        fail "cannot read $store"
}
saved_score() { saved | cut -d' ' -f1; }

# Whether the window shows the main menu (the game paused) rather than the board in play: the
# place of the New Game button, in every menu, is teal across its whole width there; in play it is
# the board's middle, where blocks cover a few columns at most, in colours of their own.
shows_menu() {
    import -window "$window" "$work/look.png" 2> /dev/null || return 1
    convert "$work/look.png" -resize '1080x1920!' -crop 320x50+380+860 +repage -scale '8x1!' -depth 8 txt:- |
        awk -F'[(,)]' 'NR > 1 { if (!($4 > 140 && $5 > 160 && $5 >= $3 + 40)) plain++ } END { exit plain > 0 }'
}

# Fails if the game is paused (a background notice came) although the player never left.
expect_playing() {
    shows_menu && fail "the game paused (the background notice) although the player never left: $1"
    return 0
}

# Moves the falling figure two columns left, so that the saved game of the last landing (or of New
# Game) no longer is the game as it stands.
move_figure() {
    xdotool key Left; sleep 0.15
    xdotool key Left; sleep 0.3
}

# Waits (a bound on liveness, not a measure of speed) until the saved game is no longer BEFORE and
# the main menu shows: the background notice saved the game as it stood and paused it.
# The bounds are in seconds of the clock, long enough for a machine whose every core is busy (the
# sanitizers' build, many tests at once), and a failure says what the game was doing.
liveness_bound=90
wait_for_leaving_saved() {
    local before="$1" what="$2" until=$((SECONDS + liveness_bound))
    while [ "$SECONDS" -lt "$until" ]; do
        [ "$(saved)" != "$before" ] && return 0
        sleep 0.05
    done
    [ "$(saved)" != "$before" ] || fail "$what: the game as it stood was not saved within $liveness_bound s ($(what_the_game_shows))"
}
wait_for_menu() {
    local until=$((SECONDS + liveness_bound))
    while [ "$SECONDS" -lt "$until" ]; do
        shows_menu && return 0
        sleep 0.1
    done
    fail "$1: the game did not pause within $liveness_bound s ($(what_the_game_shows))"
}
# For a failure: whether the game still runs, which window has the focus, the menu or the board,
# the saved game's score, and the game's last words.
what_the_game_shows() {
    local alive=ended shown=board
    [ -n "$game" ] && kill -0 "$game" 2> /dev/null && alive=running
    shows_menu && shown="the main menu"
    echo "the game $alive, the focus on '$(xdotool getactivewindow getwindowname 2> /dev/null || echo none)'," \
        "showing $shown, saved score $(saved_score), its output: $(tail -c 600 "$work/game.err" 2> /dev/null | tr '\n' ' ')"
}

# Waits (a bound on liveness, not a measure of speed) until a game with a score above 0 is saved.
wait_for_saved_score() {
    local score until=$((SECONDS + liveness_bound))
    while [ "$SECONDS" -lt "$until" ]; do
        score="$(saved_score)"
        [ "$score" != none ] && [ "$score" -gt 0 ] && return 0
        sleep 0.05
    done
    fail "$1: no game saved within $liveness_bound s (score $score; $(what_the_game_shows))"
}

# Plays the test position as a player would, the window focused: the straight line turned upright,
# moved right twice and dropped into the well; three rows go (+700). Only a game in play takes it.
play_the_position() {
    xdotool key e; sleep 0.15
    xdotool key Right; sleep 0.15
    xdotool key Right; sleep 0.15
    xdotool keydown Down; sleep 3; xdotool keyup Down  # to the bottom, with time to spare on a busy machine
    sleep 1.5  # the rows go and the blocks above settle
}

geometry() { xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=' | tr '\n' ' '; }
# Waits until the window has the geometry (a bound on liveness).
wait_for_geometry() {
    for _ in $(seq 100); do
        [ "$(geometry)" = "$1" ] && return 0
        sleep 0.05
    done
    fail "the window is at $(geometry), not $1"
}

# Ends the game with SIGTERM (as a system logging out does) and expects it to end well.
end_game() {
    kill -TERM "$game" 2> /dev/null || true
    wait_for_game_end
}
wait_for_game_end() {
    local status=0
    wait "$game" || status=$?
    game=
    [ "$status" -eq 0 ] || fail "the game ended with $status: $(cat "$work/game.err")"
}
