#!/usr/bin/env bash
# What ./run says while it builds (tools/build.sh), with a stand-in cmake that prints what make
# prints: a line and the progress when something is compiled, a longer line for the first build,
# nothing when all is up to date, and the whole output and a failure when the build fails.
# Usage: run_build_messages.sh path/to/stackfall (unused: the build messages need no game)
set -euo pipefail
tools="$(cd "$(dirname "$0")/../../tools" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "run_build_messages: $*" >&2; exit 1; }

mkdir "$work/bin"
cat > "$work/bin/cmake" << 'FAKE'
#!/usr/bin/env bash
if [ "$1" = "--preset" ]; then
    mkdir -p build && echo "-- Configuring done" && touch build/CMakeCache.txt
    exit 0
fi
echo "[ 40%] Built target stackfall_platform"
case "$FAKE_BUILD" in
    none) echo "[100%] Built target stackfall" ;;
    some) printf '[ %d%%] Building CXX object src/file%d.cpp.o\n' 45 1 50 2 7 3 98 4
          echo "[100%] Linking CXX executable stackfall" ;;
    broken) echo "[ 45%] Building CXX object src/Broken.cpp.o"
            echo "src/Broken.cpp:3:1: error: expected ';' before '}' token" >&2
            echo "gmake: *** [Makefile:91: all] Error 2"
            exit 2 ;;
esac
FAKE
chmod +x "$work/bin/cmake"

# Runs build_quietly in $work as ./run does (set -e: a failed build ends the script).
build() {
    (cd "$work" && PATH="$work/bin:$PATH" FAKE_BUILD="$1" bash -c \
        "set -euo pipefail; source '$tools/build.sh'; build_quietly release build; echo built" \
        > "$work/out" 2> "$work/err") && status=0 || status=$?
}

build some
[ "$status" -eq 0 ] || fail "the first build failed: $(cat "$work/err")"
grep -q 'first build takes about a minute' "$work/err" || fail "no first-build notice: $(cat "$work/err")"
[ "$(grep -c 'building the game' "$work/err")" -eq 1 ] || fail "not one notice: $(cat "$work/err")"
# Progress goes up by tenths only (the 7% line is make's -j order, not progress).
progress="$(grep '% built' "$work/err" | sed 's/stackfall: \(.*\)% built/\1/' | tr '\n' ' ')"
[ "$progress" = "45 50 98 100 " ] || fail "progress: $(cat "$work/err")"
grep -q 'Building CXX' "$work/err" && fail "make's own lines shown on success: $(cat "$work/err")"

build some
[ "$status" -eq 0 ] && grep -q '^stackfall: building the game\.\.\.$' "$work/err" ||
    fail "a later build that compiles something says so: $(cat "$work/err")"

build none
[ "$status" -eq 0 ] && [ "$(cat "$work/out")" = built ] || fail "the up-to-date build did not go on"
[ -s "$work/err" ] && fail "an up-to-date build is not quiet: $(cat "$work/err")"

build broken
[ "$status" -ne 0 ] || fail "a failed build went on to start the game"
[ -s "$work/out" ] && fail "a failed build went on: $(cat "$work/out")"
for shown in "error: expected ';'" 'Building CXX object src/Broken.cpp.o' 'Error 2' 'the build failed'; do
    grep -qF "$shown" "$work/err" || fail "'$shown' not shown when the build failed: $(cat "$work/err")"
done
echo "run_build_messages: ok"
