#!/usr/bin/env bash
# ./run --web --lan: tools/web_serve.py --lan listens on the machine's network too and prints the
# address a phone there opens (and 127.0.0.1 for this machine); each address it prints serves the
# site. Without --lan it answers on 127.0.0.1 only.
# Usage: web_serve_lan.sh [path/to/stackfall] (not used: the server is the browser game's)
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
server=""
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "web_serve_lan: $*" >&2; exit 1; }
mkdir "$work/site"
echo '<!doctype html><title>a site</title>' > "$work/site/index.html"

python3 "$repo/tools/web_serve.py" --lan --port 0 --quiet "$work/site" > "$work/out" 2>&1 &
server=$!
for _ in $(seq 100); do grep -q '(this machine)' "$work/out" && break; sleep 0.1; done
grep -q '(this machine)' "$work/out" || fail "no address printed: $(cat "$work/out")"
grep -q 'service worker' "$work/out" || fail "nothing said of what plain http lacks: $(cat "$work/out")"
lan="$(grep -o 'http://[0-9.]*:[0-9]*/  (open it on a phone' "$work/out" | cut -d' ' -f1 || true)"
local_url="$(grep -o 'http://127\.0\.0\.1:[0-9]*/' "$work/out")"
port="${local_url##*:}"; port="${port%/}"
for url in $lan "$local_url"; do
    python3 - "$url" << 'CHECK' || fail "$url does not serve the site"
import sys, urllib.request
with urllib.request.urlopen(sys.argv[1], timeout=10) as answer:
    assert answer.status == 200 and b'a site' in answer.read()
CHECK
done
if [ -z "$lan" ]; then
    grep -q 'no network address but its own' "$work/out" || fail "no network address, and not said"
    echo "web_serve_lan: this machine has no network address; 127.0.0.1 checked"
fi
kill "$server"; wait "$server" 2>/dev/null || true; server=""

# Without --lan, this machine only: the network address is not answered.
python3 "$repo/tools/web_serve.py" --port 0 --quiet "$work/site" > "$work/out" 2>&1 &
server=$!
for _ in $(seq 100); do grep -q 'http://127' "$work/out" && break; sleep 0.1; done
port="$(grep -o 'http://127\.0\.0\.1:[0-9]*/' "$work/out")"; port="${port##*:}"; port="${port%/}"
for url in $lan; do
    address="${url#http://}"; address="${address%%:*}"
    if python3 -c "import sys, urllib.request; urllib.request.urlopen('http://$address:$port/', timeout=5)" 2>/dev/null; then
        fail "without --lan the site answered on $address"
    fi
done
echo "web_serve_lan: ok"
