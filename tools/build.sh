# Builds a CMake preset and tells the player what is going on, on standard error: one line when
# something is built (the first build takes about a minute on two cores), then the percentage done; nothing at all when
# everything is up to date. When the build fails, all of its output is shown. Sourced by ./run.
# usage: build_quietly PRESET BUILD_DIR
build_quietly() {
    local preset="$1" dir="$2"
    local log
    log="$(mktemp)"
    local announced=0
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        echo "stackfall: building the game (the first build takes about a minute)..." >&2
        announced=1
        if ! cmake --preset "$preset" > "$log" 2>&1; then
            cat "$log" >&2
            rm -f "$log"
            echo "stackfall: the build could not be set up (cmake's output above)" >&2
            exit 1
        fi
    fi
    if ! (set -o pipefail; cmake --build --preset "$preset" 2>&1 | tee "$log" | _build_progress "$announced"); then
        cat "$log" >&2
        rm -f "$log"
        echo "stackfall: the build failed (its output above)" >&2
        exit 1
    fi
    rm -f "$log"
}

# Reads the build's output; from the first file compiled or linked on, shows the highest
# "[ 42%]" seen: on one line rewritten in place on a terminal, else a line per tenth.
_build_progress() {
    local announced="$1"
    local shown=-1 line percent
    local terminal=0
    [ -t 2 ] && terminal=1
    while IFS= read -r line; do
        if [ "$shown" -lt 0 ]; then
            case "$line" in
                *"Building "* | *"Linking "*) ;;
                *) continue ;;
            esac
            [ "$announced" -eq 1 ] || echo "stackfall: building the game..." >&2
            shown=0
        fi
        [[ "$line" =~ ^\[\ *([0-9]+)%\] ]] || continue
        percent=$((10#${BASH_REMATCH[1]}))
        if [ "$terminal" -eq 1 ]; then
            [ "$percent" -gt "$shown" ] && printf '\rstackfall: %3d%% built' "$percent" >&2
        elif [ $((percent / 10)) -gt $((shown / 10)) ]; then
            echo "stackfall: $percent% built" >&2
        fi
        [ "$percent" -gt "$shown" ] && shown="$percent"
    done
    if [ "$shown" -ge 0 ] && [ "$terminal" -eq 1 ]; then echo >&2; fi
    return 0
}
