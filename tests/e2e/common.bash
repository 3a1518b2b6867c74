# Helpers shared by the whole-program tests. Sourced with the build and source folders as $1 and $2.
set -eu
BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$2" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A fresh home folder holding every asset, as the game's own folder would.
make_home() {
    local home="$WORK/$1"
    mkdir -p "$home"
    find "$SOURCE/assets" -maxdepth 1 -type f ! -name '*.md' -exec cp {} "$home" \;
    echo "$home"
}

# Runs the replay tool; the log goes to $WORK/NAME.log.
replay() {
    local name=$1
    shift
    "$BUILD/tavorinex-replay" "$@" >"$WORK/$name.log" 2>&1
}
