# Shared by the packaging tests: a failure says what and stops the test, and
# every folder a test makes goes when it ends.
set -euo pipefail
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The machine's variables of the shell the tests run in do not reach a game.
for variable in $(compgen -e | grep '^MG_' || true); do
    unset "$variable"
done

fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

# The files under a folder, as sorted relative paths.
file_list()
{
    (cd "$1" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort)
}

# Runs a game headless with a key script text; the status goes to $status,
# standard error to $scratch/err. Extra VAR=VALUE words come first.
run_game()
{
    local keys=$1
    shift
    printf '%s' "$keys" > "$scratch/keys.txt"
    status=0
    env MG_DISPLAY=none MG_KEYS="$scratch/keys.txt" MG_TIME=7 "$@" \
        >"$scratch/out" 2>"$scratch/err" || status=$?
}

expect_status()
{
    [ "$status" -eq "$1" ] || fail "$2: status $status, not $1 (stderr: $(cat "$scratch/err"))"
}

# A setting of the build, as its CMake cache holds it.
cache_value()
{
    sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"
}

# Every given program built with the flags Debian builds its own with.
# Debian 12's dpkg-buildflags gives no control-flow protection, so neither
# do its programs: hardening-check asks for all the rest.
expect_hardened()
{
    local program
    for program in "$@"; do
        hardening-check --nocfprotection "$program" >"$scratch/hardening" 2>&1 ||
            fail "hardening-check: $(cat "$scratch/hardening")"
    done
}
