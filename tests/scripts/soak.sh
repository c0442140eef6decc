#!/usr/bin/env bash
# The short soak: the bot plays a few thousand frames of the game built with the sanitizers,
# checking every invariant after every frame, and every replay the soak once failed on (kept in
# tests/soak/replays/) holds every invariant now. ./test also runs 200 000 frames of the optimised
# build; the long form is in docs/reliability.md.
# Usage: STACKFALL_SOAK=path/to/stackfall_soak soak.sh path/to/stackfall
set -euo pipefail
soak="${STACKFALL_SOAK:?the soak binary, from CMake}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
here="$(cd "$(dirname "$0")/../soak/replays" && pwd)"
"$soak" --frames 25000 --seed 11 --session-frames 8000 --replay-file "$work/failure.replay" ||
    { echo "soak: the soak failed; its replay:" >&2; grep -v '^#@ pref' "$work/failure.replay" | tail -40 >&2; exit 1; }
for replay in "$here"/*.replay; do
    "$soak" --check "$replay" || { echo "soak: $(basename "$replay") breaks an invariant again" >&2; exit 1; }
done
echo "soak: ok"
