#!/usr/bin/env bash
# What ./play sets up on a machine that has nothing yet: the Debian packages
# it asks for (a stand-in apt-get notes them and installs nothing) are those
# for building and playing, never a test tool; it builds pokuro with the tile
# tool; a build configured without the test tools still configures; and
# cmake --install of a tree that is not fully built refuses before it
# installs anything.
#   play_setup_test.sh SOURCE_DIR TILE_TOOL
source "$(dirname "$0")/check.sh"
source_dir=$1
tile_tool=$2

# A clone of just what ./play runs up to its build, and stand-ins for the
# package tools and cmake: nothing is installed or built, every install and
# build asked for is noted, and starting the game that is not there fails.
clone=$scratch/clone
mkdir -p "$clone/scripts" "$scratch/bin"
cp "$source_dir/play" "$clone/"
cp "$source_dir/scripts/setup.sh" "$source_dir/scripts/install-packages.sh" "$clone/scripts/"
cat > "$scratch/bin/dpkg-query" <<'END'
#!/bin/sh
exit 1
END
cat > "$scratch/bin/apt-get" <<END
#!/bin/sh
[ "\$1" = install ] || exit 0
echo "\$*" >> "$scratch/asked"
END
cat > "$scratch/bin/cmake" <<END
#!/bin/sh
echo "\$*" >> "$scratch/built"
END
# sudo's options (-n) are passed over, so a user who is not root is let through too.
cat > "$scratch/bin/sudo" <<'END'
#!/bin/sh
while [ "${1#-}" != "$1" ]; do shift; done
exec "$@"
END
chmod +x "$scratch"/bin/*
fresh=(env PATH="$scratch/bin:$PATH")

# The test tools, none of which playing needs.
TEST_TOOLS=(libgtest-dev clang libclang-rt-14-dev strace xvfb xdotool openbox appstream
            desktop-file-utils lintian debhelper devscripts)
asked_for()
{
    : > "$scratch/asked"
    : > "$scratch/built"
    status=0
    (cd "$clone" && "${fresh[@]}" ./play "$@" >"$scratch/out" 2>&1) || status=$?
    [ "$status" -ne 0 ] || fail "./play $*: the clone has no game to start, yet it did not fail"
    grep -q "^play: installing Debian packages: " "$scratch/out" ||
        fail "./play $*: no step line for the packages: $(cat "$scratch/out")"
    words=" $(tr '\n' ' ' < "$scratch/asked") "
    for tool in "${TEST_TOOLS[@]}"; do
        case "$words" in *" $tool "*) fail "./play $* installs the test tool $tool" ;; esac
    done
    for needed in "${@:2}"; do
        case "$words" in *" $needed "*) ;; *) fail "./play $1 does not install $needed: $words" ;; esac
    done
}
asked_for pokuro g++ cmake libsdl2-dev libpng-dev pcf2bdf xfonts-shinonome
grep -q -- "--build build --target pokuro $tile_tool " "$scratch/built" ||
    fail "./play does not build pokuro and $tile_tool: $(cat "$scratch/built")"
asked_for zunbo g++ cmake libsdl2-dev
grep -q -- "--build build --target zunbo " "$scratch/built" ||
    fail "./play zunbo does not build zunbo: $(cat "$scratch/built")"
asked_for web g++ cmake pcf2bdf emscripten

# ./run-tests still gets them all.
everything=" $("${fresh[@]}" "$source_dir/scripts/setup.sh" --missing) "
for tool in "${TEST_TOOLS[@]}"; do
    case "$everything" in *" $tool "*) ;; *) fail "scripts/setup.sh --missing leaves out $tool" ;; esac
done

# Without GoogleTest the tree configures, with no tests; nothing is built
# yet, so an install refuses, names the build command and installs nothing.
build=$scratch/build
cmake -S "$source_dir" -B "$build" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >"$scratch/configure" 2>&1 ||
    fail "configuring without GoogleTest: $(tail -n 20 "$scratch/configure")"
status=0
DESTDIR="$scratch/root" cmake --install "$build" --prefix /usr >"$scratch/install" 2>&1 || status=$?
[ "$status" -ne 0 ] || fail "cmake --install of an unbuilt tree succeeded"
grep -qF "cmake --build $build" "$scratch/install" ||
    fail "the refused install does not name the build command: $(cat "$scratch/install")"
[ ! -e "$scratch/root" ] || fail "a refused install installed: $(file_list "$scratch/root")"
echo "./play asks for no test tool; a part-built tree installs nothing"
