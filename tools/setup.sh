# Shared set-up of ./play and ./test: installs the Debian packages the game needs (as root), then
# configures and builds. Sourced, not run.
TAVORINEX_PACKAGES="build-essential cmake pkg-config libsdl2-dev libjpeg62-turbo-dev libpng-dev \
libgtest-dev libbenchmark-dev libfreetype-dev fonts-dejavu-core xvfb xdotool x11-apps x11-utils \
clang libclang-rt-14-dev"

# The desktop's file and colour dialogs for the player; the tests do without them.
TAVORINEX_PLAY_PACKAGES="zenity"

tavorinex_missing_packages() {
    local missing="" p
    for p in $TAVORINEX_PACKAGES ${TAVORINEX_EXTRA_PACKAGES:-}; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
    done
    echo "$missing"
}

tavorinex_setup() {
    local missing
    missing=$(tavorinex_missing_packages)
    if [ -n "$missing" ]; then
        if [ "$(id -u)" -eq 0 ]; then
            echo "Installing:$missing"
            apt-get update -qq || return 1
            DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing || return 1
        else
            echo "These Debian packages are missing. Install them, then run this command again:"
            echo "  sudo apt-get install -y$missing"
            return 1
        fi
    fi
    cmake -S "$TAVORINEX_ROOT" -B "$TAVORINEX_ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || return 1
    cmake --build "$TAVORINEX_ROOT/build" -j"$(nproc)" "$@" || return 1
}
