#!/usr/bin/env bash
# Builds the browser game (the web preset), the home-screen icons (a native tool, in the release
# build) and puts the site together in build/web/site/ with the build stamped in. Prints the build.
# Used by ./run --web and ./test.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/build.sh
build_quietly web build/web
[ -f build/release/CMakeCache.txt ] || cmake --preset release >/dev/null
if ! log="$(cmake --build build/release -j "$(nproc 2>/dev/null || echo 2)" --target make_icons 2>&1)"; then
    echo "$log" >&2
    echo "web_site: the icon tool could not be built (its output above)" >&2
    exit 1
fi
icons="build/web/icons"
mkdir -p "$icons"
build/release/make_icons "$icons" 64 192 512
python3 tools/web_site.py assemble build/web "$icons" build/web/site
