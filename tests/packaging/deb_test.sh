#!/usr/bin/env bash
# Builds the .deb as a distribution does (dpkg-buildpackage, from a copy of
# the sources) and checks it: lintian's verdict with every tag shown, the
# hardening of every program, its fields and files, then an install into a
# scratch root (never the machine itself) where the games run and from which
# the package is removed without a trace.
#   deb_test.sh SOURCE_DIR BUILD_DIR EXPECTED_LIST [MORE_EXPECTED_PATH...]
source "$(dirname "$0")/check.sh"
source_dir=$1
build=$2
expected=$3
shift 3

# The sources as a clone has them (what git tracks or would), else all but
# the build folders; the package's build leaves its files beside them.
src=$scratch/src
mkdir "$src"
if git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1; then
    (cd "$source_dir" && git ls-files -co --exclude-standard | while read -r file; do
        [ -e "$file" ] && echo "$file"; done | tar -cf - -T -) | tar -xf - -C "$src"
else
    tar -C "$source_dir" --exclude-vcs --exclude='./build*' --exclude='./obj-*' --exclude=node_modules \
        -cf - . | tar -xf - -C "$src"
fi
jobs=$(nproc)
(cd "$src" && DEB_BUILD_OPTIONS="parallel=$((jobs < 8 ? jobs : 8))" \
    dpkg-buildpackage -us -uc -b >"$scratch/build.log" 2>&1) ||
    fail "dpkg-buildpackage: $(tail -20 "$scratch/build.log")"
package=$(ls "$scratch"/handheld-puzzles_*.deb)
[ "$(echo "$package" | wc -l)" -eq 1 ] || fail "the build made more than one package: $package"

# No tag at all, not even a pedantic or informational one (lintian's word
# on running as root goes to standard error).
lintian --pedantic -I --fail-on error,warning,info,pedantic "$package" >"$scratch/lintian" 2>/dev/null ||
    fail "lintian: $(cat "$scratch/lintian")"
[ ! -s "$scratch/lintian" ] || fail "lintian: $(cat "$scratch/lintian")"

field() { dpkg-deb -f "$1" "$2"; }
[ "$(field "$package" Package)" = handheld-puzzles ] || fail "Package: $(field "$package" Package)"
[ "$(field "$package" Version)" = "$(cache_value "$build" CMAKE_PROJECT_VERSION)" ] ||
    fail "Version: $(field "$package" Version) is not the project's"
[ "$(field "$package" Section)" = games ] || fail "Section: $(field "$package" Section)"
[ "$(field "$package" Maintainer)" = "$(sed -n 's/^Maintainer: //p' "$src/debian/control")" ] ||
    fail "Maintainer: $(field "$package" Maintainer) is not debian/control's"
for library in libc6 libstdc++6 libsdl2-2.0-0 libpng16-16 libx11-6 libxi6; do
    field "$package" Depends | tr ',' '\n' | grep -q "^ *$library\( (\|$\)" ||
        fail "Depends does not name $library: $(field "$package" Depends)"
done

# The install's files, with the programs in games/, the data in share/games/,
# the window's private library in the architecture's library folder,
# the man pages compressed, and the copyright and changelog.
wanted=$( (grep -v '^#' "$expected"; printf '%s\n' "$@") |
    sed -e 's|^bin/|games/|' -e 's|^share/handheld-puzzles/|share/games/handheld-puzzles/|' \
        -e "s|^lib/|lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/|" \
        -e 's|^share/man/.*|&.gz|' -e 's|^|usr/|'
    printf '%s\n' usr/share/doc/handheld-puzzles/copyright usr/share/doc/handheld-puzzles/changelog.gz)
unpacked=$scratch/unpacked
dpkg-deb -x "$package" "$unpacked"
diff -u <(echo "$wanted" | LC_ALL=C sort) <(file_list "$unpacked") ||
    fail "the package's files differ (- wanted, + packed)"
doc=$unpacked/usr/share/doc/handheld-puzzles
head -1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format"
# The code's terms and those of the two fonts the font ROM is made from.
for terms in 'License: Expat' 'License: public-domain' 'License: BSD-3-Clause' \
    xfonts-shinonome xfonts-efont-unicode; do
    grep -qF "$terms" "$doc/copyright" || fail "the copyright file does not hold '$terms'"
done
zcat "$doc/changelog.gz" | head -1 | grep -qF "handheld-puzzles ($(field "$package" Version))" ||
    fail "the changelog does not begin with this version"
released=$(sed -n 's/^set(RELEASE_DATE \([0-9-]*\))$/\1/p' "$source_dir/CMakeLists.txt")
[ "$(date -u -d "$(dpkg-parsechangelog -l "$src/debian/changelog" -S Date)" +%F)" = "$released" ] ||
    fail "the changelog's date is not the release date $released"
zcat "$unpacked/usr/share/man/man6/pokuro.6.gz" | grep -qF /usr/share/games/handheld-puzzles ||
    fail "the packed pokuro.6 does not name /usr/share/games/handheld-puzzles"

expect_hardened "$unpacked"/usr/games/* $(find "$unpacked" -name "*.so")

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
run_game $'esc\nq\n' HOME="$scratch/home" XDG_DATA_HOME= "$root/usr/games/pokuro"
expect_status 0 "the packaged pokuro"
cmp -s "$scratch/home/.local/share/pokuro/pokuro.bf4" "$root/usr/share/games/handheld-puzzles/pokuro.bf4" ||
    fail "the packaged pokuro did not take its tile file from /usr/share/games/handheld-puzzles"
run_game $'esc\nq\n' HOME="$scratch/home" XDG_DATA_HOME= "$root/usr/games/zunbo"
expect_status 0 "the packaged zunbo"
[ -d "$scratch/home/.local/share/zunbo" ] || fail "the packaged zunbo made no folder of its own"
status=0
"$root/usr/games/pokuro-tiles" check "$root/usr/share/games/handheld-puzzles/dice.bf4" \
    >"$scratch/out" 2>"$scratch/err" || status=$?
expect_status 0 "the packaged pokuro-tiles check"
if [ "$as_root" = yes ]; then
    dpkg --root="$root" -r handheld-puzzles >"$scratch/dpkg.log" 2>&1 ||
        fail "dpkg -r: $(cat "$scratch/dpkg.log")"
    [ ! -e "$root/usr" ] || fail "removing the package left $(cd "$root" && find usr | head -3)"
fi

# The packager's own name, given to the build, is the package's Maintainer.
# debian/rules run by hand is told what dpkg-buildpackage reads from
# Rules-Requires-Root, so that a user who is not root can run it too.
packager='A Packager <a.packager@example.org>'
(cd "$src" && PACKAGE_MAINTAINER="$packager" DEB_RULES_REQUIRES_ROOT=no debian/rules binary \
    >"$scratch/build.log" 2>&1) ||
    fail "debian/rules binary with PACKAGE_MAINTAINER: $(tail -20 "$scratch/build.log")"
[ "$(field "$package" Maintainer)" = "$packager" ] ||
    fail "PACKAGE_MAINTAINER was not the Maintainer: $(field "$package" Maintainer)"
echo "$(basename "$package"): $(echo "$wanted" | wc -l) files, no lintian tag; Depends: $(field "$package" Depends)"
