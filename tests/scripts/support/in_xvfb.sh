# Runs a test script again inside an Xvfb of its own (sourced at the top of the script, before its
# work; needs nothing set). Xvfb picks a free display itself (-displayfd): `xvfb-run -a` looks for a
# free number by hand, and two of them started at once (ctest -j, several checkouts on one machine)
# can take the same one, after which one test talks to the other's server, which ends under it.
# usage: in_xvfb WIDTHxHEIGHTxDEPTH SCRIPT ARG...   (returns at once when already inside)
in_xvfb() {
    [ -n "${STACKFALL_IN_XVFB:-}" ] && return 0
    local screen="$1"
    shift
    local fifo server display status=0
    fifo="$(mktemp -u)"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3> "$fifo" > /dev/null 2>&1 &
    server=$!
    read -r -t 60 display < "$fifo" || true
    rm -f "$fifo"
    if [ -z "$display" ]; then
        kill "$server" 2> /dev/null
        echo "$(basename "$1"): Xvfb did not start" >&2
        exit 1
    fi
    STACKFALL_IN_XVFB=1 DISPLAY=":$display" bash "$@" || status=$?
    kill "$server" 2> /dev/null
    wait "$server" 2> /dev/null
    exit "$status"
}
