#!/usr/bin/env bash
# Builds the browser game (the web preset), the home-screen icons (a native tool, in the release
# build) and puts the site together in build/web/site/ with the build stamped in. Prints the build.
# Used by ./run --web and ./test.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/build.sh
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"   # emscripten's tools look for their modules there
build_quietly web build/web
[ -f build/release/CMakeCache.txt ] || cmake --preset release >/dev/null
cmake --build build/release -j "$(nproc 2>/dev/null || echo 2)" --target make_icons >/dev/null
icons="build/web/icons"
mkdir -p "$icons"
build/release/make_icons "$icons" 192 512
python3 tools/web_site.py assemble build/web "$icons" build/web/site
