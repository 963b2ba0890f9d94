#!/usr/bin/env bash
# Builds the .deb and checks it: its files and declared dependencies, then an
# install into a scratch root (never the machine itself) where the games run
# and from which the package is removed without a trace.
#   deb_test.sh BUILD_DIR EXPECTED_LIST [MORE_EXPECTED_PATH...]
source "$(dirname "$0")/check.sh"
build=$1
expected=$2
shift 2

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/deb" >"$scratch/cpack.log" 2>&1 ||
    fail "cpack: $(cat "$scratch/cpack.log")"
package=$(ls "$scratch"/deb/*.deb)
[ "$(echo "$package" | wc -l)" -eq 1 ] || fail "cpack made more than one package"

field() { dpkg-deb -f "$package" "$1"; }
[ "$(field Package)" = handheld-puzzles ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")" ] ||
    fail "Version: $(field Version) is not the project's"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
for library in libc6 libstdc++6 libsdl2-2.0-0 libpng16-16; do
    field Depends | tr ',' '\n' | grep -q "^ *$library (" || fail "Depends does not name $library: $(field Depends)"
done

wanted=$( (grep -v '^#' "$expected"; printf '%s\n' "$@") | sed 's|^|usr/|' | LC_ALL=C sort)
contents=$(dpkg-deb -c "$package" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | LC_ALL=C sort)
diff -u <(echo "$wanted") <(echo "$contents") || fail "the package's files differ (- wanted, + packed)"

dpkg-deb --fsys-tarfile "$package" | tar -xO ./usr/share/man/man6/pokuro.6 |
    grep -qF /usr/share/handheld-puzzles || fail "the packed pokuro.6 does not name /usr/share/handheld-puzzles"

# A root of its own with an empty package database; without root's rights,
# where dpkg cannot give files their owner, the files are only unpacked.
root=$scratch/root
as_root=$([ "$(id -u)" -eq 0 ] && echo yes || echo no)
if [ "$as_root" = yes ]; then
    mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
    touch "$root/var/lib/dpkg/status"
    dpkg --root="$root" --force-depends -i "$package" >"$scratch/dpkg.log" 2>&1 ||
        fail "dpkg -i: $(cat "$scratch/dpkg.log")"
else
    dpkg -x "$package" "$root"
fi
mkdir "$scratch/home" "$scratch/start"
cd "$scratch/start"
run_game $'esc\nq\n' HOME="$scratch/home" XDG_DATA_HOME= "$root/usr/bin/pokuro"
expect_status 0 "the packaged pokuro"
[ -f "$scratch/home/.local/share/pokuro/pokuro.bf4" ] || fail "the packaged pokuro made no folder of its own"
run_game $'esc\nq\n' HOME="$scratch/home" XDG_DATA_HOME= "$root/usr/bin/zunbo"
expect_status 0 "the packaged zunbo"
[ -d "$scratch/home/.local/share/zunbo" ] || fail "the packaged zunbo made no folder of its own"
if [ "$as_root" = yes ]; then
    dpkg --root="$root" -r handheld-puzzles >"$scratch/dpkg.log" 2>&1 ||
        fail "dpkg -r: $(cat "$scratch/dpkg.log")"
    [ ! -e "$root/usr" ] || fail "removing the package left $(cd "$root" && find usr | head -3)"
fi
echo "$(basename "$package"): $(echo "$contents" | wc -l) files; Depends: $(field Depends)"
