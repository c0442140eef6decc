#!/usr/bin/env bash
# The browser game's figures (docs/performance.md, "Browser"): builds the site, builds the empty
# emscripten page (bench/browser/empty.c) with the browser build's flags into a site of its own with the
# same page, and measures both in headless Chromium on 127.0.0.1; then the idle main menu's CPU against
# the empty page clearing 30 times a second (bench/browser/idle.mjs); then the game's input to picture
# (bench/browser/input.mjs: touches and keys in play until the animation frame that shows the move).
# usage: bench/browser/run.sh [RUNS] [EVENTS]     (default 10 first visits and 10 reloads of each, 40 touches and 40 keys)
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/packages.sh
ensure_packages python3 "${STACKFALL_WEB_PACKAGES[@]}" "${STACKFALL_WEB_TEST_PACKAGES[@]}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"   # for emcc below (the web build sets it itself)
tools/web_site.sh >/dev/null
# The browser build's own flags (its link line: the optimisation and every -s setting), on a program
# that does nothing but clear its canvas each frame.
empty=build/web/empty
mkdir -p "$empty"
mapfile -t flags < <(tr ' ' '\n' < build/web/CMakeFiles/stackfall_web.dir/link.txt | grep -E '^-(O|s)')
echo "bench/browser: the empty page is built with: ${flags[*]}" >&2
emcc "${flags[@]}" bench/browser/empty.c -o "$empty/stackfall.js"
python3 tools/web_site.py assemble "$empty" build/web/icons build/web/empty-site >/dev/null
(cd tests/browser && { [ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund >/dev/null; })
node bench/browser/measure.mjs --runs "${1:-10}" stackfall=build/web/site empty=build/web/empty-site
node bench/browser/idle.mjs stackfall=build/web/site 'empty=build/web/empty-site?fps=30&canvas=page' \
    'small=build/web/empty-site?fps=30'
node bench/browser/input.mjs --events "${2:-40}" stackfall=build/web/site
