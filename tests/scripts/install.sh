#!/usr/bin/env bash
# The game installed as a desktop program: `cmake --install` into a scratch prefix puts exactly the
# program, its menu entry, its icons at every size, its AppStream data, its manual page and its
# copyright in place, each valid for the desktop's own checkers; the Debian package (CPack) holds
# the same files under /usr and names a Debian package for every library the program links; and the
# installed program, run from a folder of its own, plays the same headless game and draws the same
# window as the build's, reading nothing from the source or the build tree.
# Usage: install.sh path/to/stackfall   (the program of the build folder whose install it checks)
set -euo pipefail
source "$(dirname "$0")/support/in_xvfb.sh"
in_xvfb 1080x1920x24 "$0" "$@"
stackfall="$(realpath "$1")"
build="$(dirname "$stackfall")"
repo="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "install: $*" >&2; exit 1; }
case "$work/" in "$repo/"* | "$build/"*) fail "the scratch folder $work lies in the tree it must not read (TMPDIR)" ;; esac
id=io.stackfall.game
sizes=(16 24 32 48 64 128 256 512)

[ -f "$build/cmake_install.cmake" ] && [ -f "$build/CPackConfig.cmake" ] ||
    fail "$build is not the build folder of $stackfall (no cmake_install.cmake, CPackConfig.cmake)"
for tool in desktop-file-validate appstreamcli dpkg-deb dpkg-shlibdeps man; do
    command -v "$tool" > /dev/null || fail "$tool is missing (tools/packages.sh lists its package)"
done

# What an install holds, under its prefix (the package: under /usr).
{
    echo bin/stackfall
    echo "share/applications/$id.desktop"
    echo share/doc/stackfall/copyright
    echo share/doc/stackfall/headless.md
    for size in "${sizes[@]}"; do echo "share/icons/hicolor/${size}x$size/apps/$id.png"; done
    echo share/man/man6/stackfall.6
    echo "share/metainfo/$id.metainfo.xml"
} | sort > "$work/expected"
files_under() { (cd "$1" && find . -type f -o -type l | sed 's|^\./||' | sort); }

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 || fail "cmake --install failed: $(cat "$work/install.log")"
files_under "$prefix" > "$work/installed"
diff "$work/expected" "$work/installed" > "$work/diff" || fail "the install holds other files than it should: $(cat "$work/diff")"

# The icons: square PNGs of the size their folder names, with an alpha channel (colour type 6).
for size in "${sizes[@]}"; do
    icon="$prefix/share/icons/hicolor/${size}x$size/apps/$id.png"
    header="$(od -An -tu1 -j12 -N14 "$icon" | tr -s ' \n' ' ')"
    # IHDR, width and height (big-endian), bit depth 8, colour type 6.
    expected=" 73 72 68 82 0 0 $((size >> 8)) $((size & 255)) 0 0 $((size >> 8)) $((size & 255)) 8 6 "
    [ "$header" = "$expected" ] || fail "the ${size}x$size icon is no ${size}x$size RGBA PNG (header:$header)"
done

# The menu entry shows the installed icon (its start: below, in the window); the AppStream data names it.
desktop="$prefix/share/applications/$id.desktop"
# (desktop-file-validate fails on errors only: its warnings and hints count too.)
desktop-file-validate "$desktop" > "$work/validate" 2>&1 && [ ! -s "$work/validate" ] ||
    fail "desktop-file-validate: $(cat "$work/validate")"
grep -qx "Icon=$id" "$desktop" || fail "the menu entry's icon is not $id: $(grep '^Icon' "$desktop")"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
appstreamcli validate --no-net --explain "$metainfo" > "$work/validate" 2>&1 || fail "appstreamcli: $(cat "$work/validate")"
grep -q "<id>$id</id>" "$metainfo" && grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the AppStream data does not name $id and its menu entry"
# Its screenshots are those tools/screens.sh makes, under the names it gives them.
grep -o '<image[^>]*>[^<]*</image>' "$metainfo" | sed 's|^<image[^>]*>||; s|</image>$||; s|.*/||' > "$work/shots"
[ -s "$work/shots" ] || fail "the AppStream data shows no screenshot"
while read -r shot; do
    grep -q "^screenshot \$out/$shot\$" "$repo/tools/screens.sh" || fail "tools/screens.sh makes no $shot"
done < "$work/shots"

# The manual page reads without a warning and has an entry for every option of --help.
page="$prefix/share/man/man6/stackfall.6"
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 "$page" > "$work/page" 2> "$work/page.err" ||
    fail "man cannot show the page: $(cat "$work/page.err")"
[ ! -s "$work/page.err" ] || fail "the manual page has faults: $(cat "$work/page.err")"
sed 's/.\x08//g' "$work/page" > "$work/page.txt"
"$stackfall" --help | grep -o '^  --[a-z-]*' | sed 's/^ *//' > "$work/options"
[ -s "$work/options" ] || fail "stackfall --help names no option"
while read -r option; do
    grep -q "^       $option\( \|$\)" "$work/page.txt" || fail "the manual page has no entry for $option"
done < "$work/options"

# The Debian package: the same files under /usr, its section, maintainer and a dependency for every
# library the program needs (dpkg-shlibdeps), and the font it draws its texts in.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/deb" > "$work/cpack.log" 2>&1 ||
    fail "cpack failed: $(tail -20 "$work/cpack.log")"
debs=("$work"/deb/stackfall_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single stackfall_*.deb: $(ls "$work/deb")"
deb="${debs[0]}"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = stackfall ] && [ "$(field Section)" = games ] && [ -n "$(field Maintainer)" ] &&
    [ -n "$(field Description)" ] || fail "the package's control fields: $(dpkg-deb -I "$deb")"
root="$work/root"
dpkg-deb -x "$deb" "$root"
files_under "$root/usr" > "$work/packaged"
diff "$work/expected" "$work/packaged" > "$work/diff" || fail "the package holds other files than the install: $(cat "$work/diff")"
depends=",$(field Depends | tr -d ' '),"
needs=(fonts-dejavu-core)
while read -r library; do
    path="$(ldd "$stackfall" | awk -v name="$library" '$1 == name { print $3 }')"
    [ -n "$path" ] || fail "ldd finds no $library for $stackfall"
    owner="$(dpkg -S "$path" 2> /dev/null || dpkg -S "$(realpath "$path")" 2> /dev/null)" ||
        fail "no Debian package holds $path"
    needs+=("${owner%%:*}")
done < <(objdump -p "$stackfall" | awk '$1 == "NEEDED" { print $2 }')
for package in "${needs[@]}"; do
    [[ "$depends" == *",$package,"* || "$depends" == *",$package("* ]] ||
        fail "the package does not depend on $package: Depends: $(field Depends)"
done
# apt takes it as it stands (a simulation: the machine is left as it was).
if command -v apt-get > /dev/null; then
    apt-get -s install "$deb" > "$work/apt.log" 2>&1 || fail "apt-get would not install the package: $(cat "$work/apt.log")"
fi

# The installed programs (the prefix's, the package's) play the build's headless game, run from
# a folder of their own, with a home of their own.
elsewhere="$work/elsewhere"
mkdir -p "$elsewhere" "$work/home"
game='call MainMenu.Button_NewGame
frames 30
key LeftArrow down
frames 20
key LeftArrow up
key DownArrow down
frames 4000
print state
print field'
play() { (cd "$elsewhere" && HOME="$work/home" XDG_DATA_HOME="$work/home/data" "$@" --headless --seed 3 <<< "$game"); }
play "$stackfall" > "$work/built.out" 2> "$work/built.err" || fail "the build's game failed: $(cat "$work/built.err")"
grep -q '"log":\["GAME OVER"\]' "$work/built.out" || fail "the headless game did not end: $(head -c 300 "$work/built.out")"
for program in "$prefix/bin/stackfall" "$root/usr/bin/stackfall"; do
    play "$program" > "$work/installed.out" 2> "$work/installed.err" ||
        fail "$program failed: $(cat "$work/installed.err")"
    cmp -s "$work/built.out" "$work/installed.out" || fail "$program played another game than the build's"
done

# Nothing is read from the source or the build tree: every file the installed program looks at,
# headless and in its window, seen by strace (LeakSanitizer cannot run under a tracer).
tracing=1
if ! strace -o /dev/null true 2> /dev/null; then
    tracing=0
    echo "install: strace cannot trace here (no ptrace); what the installed program reads is not checked"
fi
# usage: traced NAME COMMAND...   (run from the other folder, with a fresh data folder of its own)
traced() {
    local name="$1"
    shift
    local run=("$@")
    [ "$tracing" -eq 1 ] && run=(strace -f -qq -e trace=%file -o "$work/$name.trace" "$@")
    (cd "$elsewhere" && HOME="$work/home" XDG_DATA_HOME="$work/home/$name" \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "${run[@]}")
}
check_trace() {
    [ "$tracing" -eq 1 ] || return 0
    grep -q "^[0-9]* *execve(\"$prefix/bin/stackfall\"" "$work/$1.trace" || fail "strace saw no start of the program ($1)"
    grep -F -e "$repo/" -e "$build/" "$work/$1.trace" > "$work/tree" &&
        fail "the installed program ($1) looked into the source or build tree: $(head -5 "$work/tree")"
    return 0
}
traced headless "$prefix/bin/stackfall" --headless --seed 3 <<< "$game" > "$work/traced.out" 2> "$work/traced.err" ||
    fail "the traced game failed: $(cat "$work/traced.err")"
check_trace headless
# The window, started as the menu starts it (its Exec, found on the PATH): the main menu it draws is
# the build's, pixel for pixel (its texts in the system's font). A build without the desktop backend
# says so and runs headless.
if "$stackfall" --backend sdl --script /dev/null 2>&1 | grep -q 'no desktop backend'; then
    echo "install: built without the desktop backend, its window not checked"
else
    (cd "$elsewhere" && HOME="$work/home" XDG_DATA_HOME="$work/home/built" \
        "$stackfall" --screenshot "$work/built.png" --frames 10) > /dev/null 2> "$work/window.err" ||
        fail "the build's window failed: $(cat "$work/window.err")"
    read -r -a menu_command <<< "$(sed -n 's/^Exec=//p' "$desktop")"
    traced window env PATH="$prefix/bin:$PATH" "${menu_command[@]}" --screenshot "$work/installed.png" --frames 10 \
        > /dev/null 2> "$work/window.err" || fail "the menu's command failed: $(cat "$work/window.err")"
    check_trace window
    cmp -s "$work/built.png" "$work/installed.png" || fail "the installed program draws another main menu than the build's"
fi
echo "install: ok"
