#!/usr/bin/env bash
# Installs into a temporary prefix under DESTDIR and checks what is there: the
# file list, the menu entries and metainfo by their validators, the man pages
# rendered with every warning on, the icons at their sizes.
#   install_test.sh BUILD_DIR EXPECTED_LIST [MORE_EXPECTED_PATH...]
source "$(dirname "$0")/check.sh"
build=$1
expected=$2
shift 2

prefix=/opt/puzzles
DESTDIR="$scratch/root" cmake --install "$build" --prefix "$prefix" >/dev/null
base=$scratch/root$prefix

wanted=$( (grep -v '^#' "$expected"; printf '%s\n' "$@") | LC_ALL=C sort)
diff -u <(echo "$wanted") <(file_list "$base") || fail "installed files differ (- wanted, + installed)"
[ "$(file_list "$scratch/root")" = "$(file_list "$base" | sed "s|^|${prefix#/}/|")" ] ||
    fail "something was installed outside the prefix"

for program in "$base"/bin/*; do
    [ -x "$program" ] || fail "$program is not executable"
done
# An empty entry in a run path is the current folder to the loader: none, in
# the build's programs or the installed ones.
for program in "$base"/bin/* "$build"/pokuro "$build"/zunbo; do
    [ -e "$program" ] || continue
    run_path=$(readelf -d "$program" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
    case ":$run_path:" in
        ::) ;;
        *::*) fail "$program: an empty entry in its run path [$run_path]" ;;
    esac
done
# An optimised build without the sanitizers is hardened as the package is.
if [ "$(cache_value "$build" HARDENING)" = ON ] && [ "$(cache_value "$build" SANITIZE)" = OFF ] &&
    [ "$(cache_value "$build" CMAKE_BUILD_TYPE)" != Debug ]; then
    expect_hardened "$base"/bin/* $(find "$base" -name "*.so")
fi
for entry in "$base"/share/applications/*.desktop; do
    desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
    icon=$(sed -n 's/^Icon=//p' "$entry")
    program=$(sed -n 's/^Exec=//p' "$entry")
    [ -f "$base/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "$entry: no icon $icon"
    [ -x "$base/bin/$program" ] || fail "$entry: no program $program"
done
for info in "$base"/share/metainfo/*.xml; do
    appstreamcli validate --no-net "$info" >"$scratch/validate" 2>&1 ||
        fail "appstreamcli validate $info: $(cat "$scratch/validate")"
done
for page in "$base"/share/man/man6/*.6; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man --warnings $page: $warnings"
    warnings=$(groff -man -ww -z "$page" 2>&1)
    [ -z "$warnings" ] || fail "groff -ww $page: $warnings"
    LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q '^EXIT STATUS' ||
        fail "$page has no EXIT STATUS"
done
grep -qF "$prefix/share/handheld-puzzles" "$base/share/man/man6/pokuro.6" ||
    fail "pokuro.6 does not name the installed tile file's folder"
for icon in "$base"/share/icons/hicolor/*/apps/*.png; do
    size=$(basename "$(dirname "$(dirname "$icon")")")
    file "$icon" | grep -q "PNG image data, ${size/x/ x }, 8-bit/color RGBA" ||
        fail "$icon: $(file -b "$icon"), not a $size RGBA PNG"
done
# The install's manifest names every file it wrote: removing them leaves
# nothing behind.
manifest=$build/install_manifest.txt
diff -u <(file_list "$base" | sed "s|^|$prefix/|") <(LC_ALL=C sort "$manifest") ||
    fail "the manifest differs from what was installed (- installed, + in $manifest)"
installed=$(file_list "$base" | wc -l)
while IFS= read -r file || [ -n "$file" ]; do   # its last line has no line end
    rm -- "$scratch/root$file"
done <"$manifest"
[ -z "$(file_list "$scratch/root")" ] || fail "left after removing the manifest's files: $(file_list "$scratch/root")"
echo "installed $installed files, all valid, all in the manifest"
