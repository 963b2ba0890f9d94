#!/usr/bin/env bash
# The tile recipe of docs/tiles.md typed as it stands, in a clone where
# ./play has built pokuro (stand-ins say every package is there and build
# nothing): the picture and the tile file it makes land in the folder ./play
# starts pokuro in, and `./play pokuro mine` plays them. pokuro runs headless
# and quits at once.
#   tile_recipe_test.sh SOURCE_DIR BUILD_DIR
source "$(dirname "$0")/check.sh"
source_dir=$1
build=$2

clone=$scratch/clone
mkdir -p "$clone/build" "$scratch/bin" "$scratch/home"
cp "$source_dir/play" "$clone/"
cp -r "$source_dir/scripts" "$clone/"
: > "$clone/build/CMakeCache.txt"
for program in "$build"/*; do   # the programs ./play starts or asks
    if [ -f "$program" ] && [ -x "$program" ]; then
        ln -s "$program" "$clone/build/"
    fi
done
printf '#!/bin/sh\necho "install ok installed"\n' > "$scratch/bin/dpkg-query"
printf '#!/bin/sh\nexit 0\n' > "$scratch/bin/cmake"
chmod +x "$scratch"/bin/*
printf 'esc\nq\n' > "$scratch/keys"

recipe=$(sed -n '/^To draw your own/,/^Or as on the handheld/s/^    //p' "$source_dir/docs/tiles.md")
[ -n "$recipe" ] || fail "no recipe found in docs/tiles.md"
status=0
(cd "$clone" && env -u XDG_DATA_HOME -u MG_DATA HOME="$scratch/home" PATH="$scratch/bin:$PATH" \
    MG_DISPLAY=none MG_KEYS="$scratch/keys" bash -c "$recipe") >"$scratch/out" 2>"$scratch/err" || status=$?
folder=$scratch/home/.local/share/pokuro
[ -f "$folder/mine.png" ] || fail "no mine.png in $folder: $(cat "$scratch/err")"
cmp -s "$folder/mine.bf4" "$folder/pokuro.bf4" ||
    fail "mine.bf4 in $folder is not the tiles of the picture: $(cat "$scratch/err")"
! grep -q "Read error" "$scratch/out" || fail "./play pokuro mine did not load mine.bf4: $(cat "$scratch/err")"
[ "$status" -eq 0 ] || fail "the recipe's last step ended with $status, not 0 (the game quit from its menu)"
[ -z "$(ls -A "$clone" | grep -v '^build$\|^play$\|^scripts$')" ] || fail "the recipe left files in the clone: $(ls "$clone")"

# The handheld's way, as the sentence after the recipe gives it, saves the same bytes.
rm "$folder/mine.bf4"
(cd "$clone" && folder=$folder && env MG_DISPLAY=none MG_KEYS="$scratch/keys" MG_DATA="$folder" \
    MG_SCREEN="$folder/mine.png" build/pokuro /s mine) >/dev/null 2>"$scratch/err" || true
cmp -s "$folder/mine.bf4" "$folder/pokuro.bf4" || fail "pokuro /s did not save the same tiles: $(cat "$scratch/err")"
echo "the recipe put mine.png and mine.bf4 in $folder, and ./play pokuro mine played them"
