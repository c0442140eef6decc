# Installs the Debian packages Stackfall needs, when they are missing. Sourced by ./run and ./test.
# usage: ensure_packages PACKAGE...
ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo=(sudo)
        else
            echo "stackfall: these Debian packages are missing and I cannot install them (not root, no sudo):" >&2
            echo "  ${missing[*]}" >&2
            echo "  install them with: apt-get install ${missing[*]}" >&2
            exit 1
        fi
    fi
    echo "stackfall: installing Debian packages (a minute or two): ${missing[*]}" >&2
    if ! { "${sudo[@]}" apt-get update -qq && \
           DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >&2; then
        echo "stackfall: could not install ${missing[*]}; install them by hand and run again" >&2
        exit 1
    fi
    echo "stackfall: installed ${missing[*]}" >&2
}

# What building and playing needs.
STACKFALL_BUILD_PACKAGES=(build-essential cmake pkg-config libsdl2-dev libsdl2-ttf-dev libsqlite3-dev
                          fonts-dejavu-core libgtest-dev libbenchmark-dev)
# What the tests need besides: a virtual display and tools to drive and read it, a small window
# manager (openbox) with wmctrl to ask it for things, a sound server (PulseAudio) with its tools to
# record what the game plays and numpy for Debian's Python to compare the recording, clang with LLVM's C++ library (the game must build with the browser
# build's library too) and its runtime for the fuzzers (libFuzzer), SQLite's shell to read and
# spoil preference files, and what checks the installed game and its Debian package (the menu
# entry's and the AppStream data's checkers, man, dpkg-shlibdeps and file for cpack, strace to see
# what the installed program reads).
STACKFALL_TEST_PACKAGES=(xvfb xauth xdotool imagemagick openbox wmctrl pulseaudio pulseaudio-utils python3
                         python3-numpy clang libc++-14-dev libc++abi-14-dev sqlite3 libclang-rt-14-dev
                         desktop-file-utils appstream man-db dpkg-dev file strace)
# What the browser build needs: emscripten (with Debian's nodejs), and fonttools with brotli to cut
# the font down to the game's characters as WOFF2.
STACKFALL_WEB_PACKAGES=(emscripten nodejs fonttools python3-brotli fonts-dejavu-core)
# What the browser tests need besides the browser build: the engines from Debian (Chromium, which
# Playwright drives; WebKitGTK's MiniBrowser and its WebDriver; Firefox ESR; no browser of its own is
# downloaded), a virtual display and a sound server for the two that need them (Xvfb; PulseAudio,
# whose null sink gives Firefox an output device), and Node.js with npm. Some Node.js packages bring
# npm and conflict with Debian's; Debian's own nodejs needs it beside.
STACKFALL_WEB_TEST_PACKAGES=(chromium webkit2gtk-driver firefox-esr xvfb pulseaudio nodejs)
command -v npm >/dev/null 2>&1 || STACKFALL_WEB_TEST_PACKAGES+=(npm)
