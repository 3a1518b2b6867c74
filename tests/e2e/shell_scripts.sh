#!/usr/bin/env bash
# Every shell script of the project passes shellcheck (with the project's .shellcheckrc): the scripts
# that build, run and test the game are held to the same bar as its code.
. "$(dirname "$0")/common.bash"

command -v shellcheck >/dev/null || fail "shellcheck is not installed"
cd "$SOURCE"
scripts=()
while IFS= read -r file; do
    case $file in
        *.sh | *.bash) scripts+=("$file") ;;
        *) head -n 1 "$file" | grep -Eq '^#!.*\b(ba)?sh\b' && scripts+=("$file") ;;
    esac
done < <(git ls-files 2>/dev/null || find . -path ./build -prune -o -type f -print)
[ "${#scripts[@]}" -gt 0 ] || fail "no script was found"
shellcheck "${scripts[@]}" || fail "shellcheck found the above"
echo "shell scripts: ${#scripts[@]} pass shellcheck"
