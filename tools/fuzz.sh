#!/usr/bin/env bash
# Runs the fuzzers (tests/fuzz: the script driver's input, the preference store's file, the browser's
# preference item, the replay reader, a game's link) for SECONDS
# each, starting from the committed corpus (a copy: the corpus in the repository is not changed).
# A crash, a sanitizer report or a broken invariant stops it with the fuzzer's report and the input
# that made it, written to the folder it names.
#   tools/fuzz.sh [SECONDS]        (default 20; ./test runs it so; long runs: docs/reliability.md)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
build="${STACKFALL_FUZZ_BUILD:-build/fuzz}"
work="$(mktemp -d)"
for fuzzer in script_fuzzer store_fuzzer item_store_fuzzer replay_fuzzer link_fuzzer; do
    name="${fuzzer%_fuzzer}"
    mkdir -p "$work/$name/corpus" "$work/$name/found"
    cp tests/fuzz/corpus/"$name"/* "$work/$name/corpus/"
    dictionary=()
    [ -f "tests/fuzz/$name.dict" ] && dictionary=(-dict="tests/fuzz/$name.dict")
    if ! "$build/$fuzzer" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$work/$name/found/" "${dictionary[@]}" "$work/$name/corpus" > "$work/$name.log" 2>&1; then
        echo "fuzz: $fuzzer found a fault; its input is in $work/$name/found/:" >&2
        grep -v -E '^#[0-9]+\s+(NEW|REDUCE|pulse|RELOAD)' "$work/$name.log" | tail -60 >&2
        exit 1
    fi
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log")"
    echo "fuzz: $fuzzer: $runs runs in $seconds s, nothing found"
done
rm -rf "$work"
