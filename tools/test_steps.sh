# The steps of ./test, told as a person wants them: one line per step, passing or failing with its
# reason, the totals at the end; everything the steps print goes to one log file, named at the start
# and at the end. Sourced by ./test.
#
#   steps_begin LOG
#   step NAME COMMAND...            a step; its failure is reported and the next steps still run
#   required_step NAME COMMAND...   a step the later ones need (a build): its failure ends the run
#   steps_end                       the totals; exits 1 when a step failed
#
# A step's reason comes from what it printed: the tests ctest names as failed, node's "not ok" lines,
# else its last lines. Its tests are counted from ctest's and node's closing lines.

_steps_log=""
_steps_failed=()
_steps_passed=0
_tests_passed=0
_tests_failed=0
_steps_started=0

steps_begin() {
    _steps_log="$1"
    mkdir -p "$(dirname "$_steps_log")"
    : > "$_steps_log"
    _steps_started=$SECONDS
    echo "test: the full output goes to $_steps_log"
}

# The counts of the tests a step ran, from the closing lines of the runners it used.
_count_tests() {
    local output="$1" passed=0 failed=0 line
    while IFS= read -r line; do
        if [[ "$line" =~ tests\ passed,\ ([0-9]+)\ tests\ failed\ out\ of\ ([0-9]+) ]]; then
            failed=$((failed + BASH_REMATCH[1]))
            passed=$((passed + BASH_REMATCH[2] - BASH_REMATCH[1]))
        elif [[ "$line" =~ ^#\ pass\ ([0-9]+)$ ]]; then
            passed=$((passed + BASH_REMATCH[1]))
        elif [[ "$line" =~ ^#\ fail\ ([0-9]+)$ ]]; then
            failed=$((failed + BASH_REMATCH[1]))
        fi
    done < "$output"
    echo "$passed $failed"
}

# Why a step failed, in a few lines.
_reason() {
    local output="$1"
    if grep -q 'The following tests FAILED' "$output"; then
        sed -n '/The following tests FAILED/,$p' "$output" | grep -E '^\s+[0-9]+ - ' | head -20
    elif grep -qE '^[ \t]*not ok ' "$output"; then
        # Each failed test with where it failed and the first lines of its error.
        awk '/^[ \t]*not ok / { print; keep = 1; lines = 0; next }
             keep && /^[ \t]*location:/ { print; next }
             keep && /^[ \t]*error:/ { err = 1; next }
             keep && err && /^[ \t]*(code|stack|failureType|duration_ms):/ { err = 0; keep = 0; next }
             keep && err && lines < 4 { print; lines++ }' "$output" | head -40
    else
        grep -v '^\s*$' "$output" | tail -12
    fi
}

_run_step() {
    local required="$1" name="$2"
    shift 2
    local output started status
    output="$(mktemp)"
    started=$SECONDS
    printf 'test: %-58s ' "$name"
    {
        echo
        echo "=== $name: $*"
    } >> "$_steps_log"
    set +e
    ("$@") > "$output" 2>&1 < /dev/null
    status=$?
    set -e
    cat "$output" >> "$_steps_log"
    local counts passed failed
    counts="$(_count_tests "$output")"
    passed="${counts% *}"
    failed="${counts#* }"
    _tests_passed=$((_tests_passed + passed))
    _tests_failed=$((_tests_failed + failed))
    local took=$((SECONDS - started)) tally=""
    [ $((passed + failed)) -gt 0 ] && tally=", $passed passed, $failed failed"
    if [ "$status" -eq 0 ]; then
        echo "ok (${took} s$tally)"
        _steps_passed=$((_steps_passed + 1))
    else
        echo "FAILED (${took} s$tally, exit code $status)"
        _reason "$output" | sed 's/^/      /'
        _steps_failed+=("$name")
        echo "=== $name FAILED with exit code $status" >> "$_steps_log"
    fi
    rm -f "$output"
    if [ "$status" -ne 0 ] && [ "$required" -eq 1 ]; then
        echo "test: the steps after this one need it; stopping here"
        steps_end
    fi
    return 0
}

step() { _run_step 0 "$@"; }
required_step() { _run_step 1 "$@"; }

steps_end() {
    local minutes=$(((SECONDS - _steps_started) / 60)) seconds=$(((SECONDS - _steps_started) % 60))
    echo "test: ${_steps_passed} steps passed, ${#_steps_failed[@]} failed, in ${minutes} min ${seconds} s; full output: $_steps_log"
    if [ ${#_steps_failed[@]} -gt 0 ]; then
        local failed
        for failed in "${_steps_failed[@]}"; do echo "test: failed: $failed"; done
    fi
    echo "tests: ${_tests_passed} passed, ${_tests_failed} failed"
    [ ${#_steps_failed[@]} -eq 0 ] && exit 0
    exit 1
}
