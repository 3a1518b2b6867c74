# Shared set-up of ./play and ./test: installs the Debian packages that are missing (as root), then
# configures and builds. One line per stage; apt's and the compiler's output go to build/setup.log,
# which is shown only when a stage fails. Sourced, not run.
# shellcheck shell=bash

# What the game needs to build and run, with the desktop's dialog program for the player.
TAVORINEX_GAME_PACKAGES="build-essential cmake pkg-config libsdl2-dev libx11-dev libjpeg62-turbo-dev libpng-dev zenity"
# What the tests, benchmarks, fuzzing, the asset generator and the package check need besides (SDL's own
# message box draws with the X server's fonts: Xvfb has none but xfonts-base's).
TAVORINEX_TEST_PACKAGES="libgtest-dev libbenchmark-dev libfreetype-dev fonts-dejavu-core xvfb xfonts-base xdotool \
x11-apps x11-utils clang libclang-rt-14-dev lintian libpixman-1-dev emscripten nodejs chromium ccache shellcheck"
# What the browser edition needs to build (./web); node also serves the site.
# shellcheck disable=SC2034
TAVORINEX_WEB_PACKAGES="emscripten nodejs cmake"

tavorinex_missing_packages() {
    local missing="" p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
    done
    echo "$missing"
}

tavorinex_failed() {
    echo "$1 failed. The last lines of $TAVORINEX_LOG:" >&2
    tail -n 40 "$TAVORINEX_LOG" >&2
    return 1
}

# ./test builds the game three times (plain, browser, sanitizers) on every run: a compiler cache keyed on
# paths below the checkout lets a fresh clone reuse what an earlier clone compiled.
tavorinex_use_compiler_cache() {
    export CCACHE_BASEDIR="$TAVORINEX_ROOT" CCACHE_NOHASHDIR=1
    export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
    TAVORINEX_CACHE_OPTIONS=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
}
TAVORINEX_CACHE_OPTIONS=()

# tavorinex_setup game|all [build options]: "game" builds what ./play needs, "all" everything ./test runs.
tavorinex_setup() {
    local what=$1 packages options
    shift
    if [ "$what" = game ]; then
        read -ra packages <<<"$TAVORINEX_GAME_PACKAGES"
        options=(-DTAVORINEX_TESTS=OFF -DTAVORINEX_BENCH=OFF)
    else
        read -ra packages <<<"$TAVORINEX_GAME_PACKAGES $TAVORINEX_TEST_PACKAGES"
        # Debian's nodejs comes without npm, which the browser checks use; a nodejs that brings its own
        # (NodeSource's) refuses Debian's npm.
        command -v npm >/dev/null || packages+=(npm)
        options=(-DTAVORINEX_TESTS=ON -DTAVORINEX_BENCH=ON)
    fi
    mkdir -p "$TAVORINEX_ROOT/build"
    TAVORINEX_LOG="$TAVORINEX_ROOT/build/setup.log"
    : >"$TAVORINEX_LOG"
    tavorinex_install "${packages[@]}" || return 1
    [ "$what" = game ] || tavorinex_use_compiler_cache
    echo "Building…"
    { cmake -S "$TAVORINEX_ROOT" -B "$TAVORINEX_ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" \
        "${TAVORINEX_CACHE_OPTIONS[@]}" &&
        cmake --build "$TAVORINEX_ROOT/build" -j"$(nproc)" "$@"; } >>"$TAVORINEX_LOG" 2>&1 ||
        { tavorinex_failed "Building"; return 1; }
}

# tavorinex_install PACKAGE...: installs the missing ones (as root), else prints the line to run.
tavorinex_install() {
    local missing
    read -ra missing <<<"$(tavorinex_missing_packages "$@")"
    if [ "${#missing[@]}" -gt 0 ]; then
        local count=${#missing[@]}
        if [ "$(id -u)" -ne 0 ]; then
            echo "$count Debian packages are missing. Install them, then run this command again:"
            echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}"
            return 1
        fi
        echo "Installing $count Debian packages (first run only)…"
        { apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"; } \
            >>"$TAVORINEX_LOG" 2>&1 || { tavorinex_failed "Installing"; return 1; }
    fi
}

# tavorinex_web_test_modules: the npm packages the browser checks load into the page (the accessibility
# check), at the versions tests/web/package-lock.json pins, fetched once into build/web-test/.
tavorinex_web_test_modules() {
    local folder="$TAVORINEX_ROOT/build/web-test" lock="$TAVORINEX_ROOT/tests/web/package-lock.json"
    [ -f "$folder/node_modules/axe-core/axe.min.js" ] && cmp -s "$lock" "$folder/package-lock.json" && return 0
    mkdir -p "$folder"
    cp "$TAVORINEX_ROOT/tests/web/package.json" "$lock" "$folder/"
    (cd "$folder" && npm ci --no-audit --no-fund) >>"$TAVORINEX_LOG" 2>&1 ||
        { tavorinex_failed "Fetching the browser checks' npm packages (tests/web/package.json)"; return 1; }
}

# tavorinex_build_web: the browser edition, built by emscripten into build-web/site/. Emscripten's
# optimizer needs Debian's node modules, which a node from elsewhere does not look for.
tavorinex_build_web() {
    local build="$TAVORINEX_ROOT/build-web"
    export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
    { emcmake cmake -S "$TAVORINEX_ROOT" -B "$build" -DTAVORINEX_WEB=ON "${TAVORINEX_CACHE_OPTIONS[@]}" &&
        cmake --build "$build" -j"$(nproc)"; } >>"$TAVORINEX_LOG" 2>&1 ||
        { tavorinex_failed "Building the browser edition"; return 1; }
}
