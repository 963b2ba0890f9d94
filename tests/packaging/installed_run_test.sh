#!/usr/bin/env bash
# Runs the installed commands headless from an unrelated folder, with HOME and
# XDG_DATA_HOME in temporary folders: each game gets its own folder there,
# pokuro finds its tile file and the player's, a record of one run is shown by
# the next, and the folder the games were started in is left as it was.
#   installed_run_test.sh BUILD_DIR
source "$(dirname "$0")/check.sh"
build=$1

prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
pokuro=$prefix/bin/pokuro
zunbo=$prefix/bin/zunbo
home=$scratch/home
xdg=$scratch/xdg
start=$scratch/start
mkdir -p "$home" "$xdg" "$start"
cd "$start"
player=(HOME="$home" XDG_DATA_HOME="$xdg")

# The first start makes the folder, private, with the shipped tile file.
run_game $'dump '"$scratch"$'/pokuro-start.bin\nesc\nq\n' "${player[@]}" "$pokuro"
expect_status 0 "pokuro, first start"
[ "$(stat -c %a "$xdg/pokuro")" = 700 ] || fail "pokuro's folder is not private"
cmp -s "$xdg/pokuro/pokuro.bf4" "$prefix/share/handheld-puzzles/pokuro.bf4" ||
    fail "the shipped tile file was not copied into pokuro's folder"
[ ! -e "$home/.local" ] || fail "XDG_DATA_HOME was not used"

# The same screen as the built program shows with the tile file beside it.
mkdir "$scratch/beside"
cp "$build/pokuro.bf4" "$scratch/beside/"
(cd "$scratch/beside" && run_game $'dump '"$scratch"$'/beside.bin\nesc\nq\n' "$build/pokuro")
cmp -s "$scratch/pokuro-start.bin" "$scratch/beside.bin" || fail "pokuro's first screen differs"

# A tile file made in the game's folder (here by /s, from the blank screen)
# is loaded by its name; a name that is not there is not found.
run_game '' "${player[@]}" "$pokuro" /s blank
expect_status 0 "pokuro /s blank"
[ -f "$xdg/pokuro/blank.bf4" ] || fail "pokuro /s did not save into its folder"
run_game $'dump '"$scratch"$'/blank.bin\nesc\nq\n' "${player[@]}" "$pokuro" blank
expect_status 0 "pokuro blank"
! cmp -s "$scratch/blank.bin" "$scratch/pokuro-start.bin" || fail "pokuro blank showed the shipped tiles"
run_game '' "${player[@]}" "$pokuro" absent
expect_status 1 "pokuro absent"
[ "$(cat "$scratch/out")" = "BF4 File: Read error!!" ] || fail "pokuro absent: $(cat "$scratch/out")"

# A record set in one run of zunbo is shown by the next, as when its score
# file sits beside the built program.
to_the_top=$(printf 'space\n%.0s' {1..60})
run_game "$to_the_top"$'\nq\n' "${player[@]}" "$zunbo"
expect_status 0 "zunbo, a game to the top"
[ -s "$xdg/zunbo/zunbo.scr" ] || fail "zunbo kept no record in its folder"
run_game $'dump '"$scratch"$'/zunbo-next.bin\nesc\nq\n' "${player[@]}" "$zunbo"
mkdir "$scratch/with-record" "$scratch/without"
cp "$xdg/zunbo/zunbo.scr" "$scratch/with-record/"
(cd "$scratch/with-record" && run_game $'dump '"$scratch"$'/with.bin\nesc\nq\n' "$build/zunbo")
(cd "$scratch/without" && run_game $'dump '"$scratch"$'/without.bin\nesc\nq\n' "$build/zunbo")
cmp -s "$scratch/zunbo-next.bin" "$scratch/with.bin" || fail "the next run of zunbo shows another record"
! cmp -s "$scratch/zunbo-next.bin" "$scratch/without.bin" || fail "the next run of zunbo shows no record"

[ -z "$(ls -A "$start")" ] || fail "the start folder was written: $(ls -A "$start")"

# The player's own files under a shipped name stay as they are: a file of
# theirs, or a link that leads nowhere.
mkdir -p "$scratch/own/pokuro"
printf 'mine' > "$scratch/own/pokuro/pokuro.bf4"
run_game '' HOME="$home" XDG_DATA_HOME="$scratch/own" "$pokuro"
[ "$(cat "$scratch/own/pokuro/pokuro.bf4")" = mine ] || fail "the player's pokuro.bf4 was replaced"
rm "$scratch/own/pokuro/pokuro.bf4"
ln -s "$scratch/nowhere" "$scratch/own/pokuro/pokuro.bf4"
run_game '' HOME="$home" XDG_DATA_HOME="$scratch/own" "$pokuro"
[ -L "$scratch/own/pokuro/pokuro.bf4" ] && [ ! -e "$scratch/nowhere" ] ||
    fail "a link under a shipped name was followed or replaced"

# The setting, and what stops a start: one line on standard error, status 2.
touch "$scratch/a-file"
cases=(
    # status | what standard error says | variables...
    "0||MG_DATA=$scratch/named"
    "1||MG_DATA=."
    "2|HOME is not set to a folder|HOME= XDG_DATA_HOME="
    "0||HOME=$home XDG_DATA_HOME=relative"
    "2|$scratch/a-file is not a folder|MG_DATA=$scratch/a-file"
    "2|$scratch/a-file is not a folder|MG_DATA=$scratch/a-file/x"
    "2|cannot make the folder /proc/nowhere|MG_DATA=/proc/nowhere/pokuro"
)
for case in "${cases[@]}"; do
    IFS='|' read -r want said variables <<< "$case"
    read -ra variables <<< "$variables"
    run_game $'esc\nq\n' "${variables[@]}" "$pokuro"
    expect_status "$want" "${variables[*]}"
    if [ -n "$said" ]; then
        [ "$(wc -l < "$scratch/err")" -eq 1 ] && grep -qF "$said" "$scratch/err" ||
            fail "${variables[*]}: standard error is not one line saying '$said': $(cat "$scratch/err")"
    fi
done
[ -f "$scratch/named/pokuro.bf4" ] || fail "MG_DATA=DIR: the folder was not made with the tile file"
[ -f "$home/.local/share/pokuro/pokuro.bf4" ] || fail "a relative XDG_DATA_HOME was not passed over"
[ -z "$(ls -A "$start")" ] || fail "the start folder was written: $(ls -A "$start")"

# The built program, as ./play starts it, takes the tile files from beside it.
run_game $'esc\nq\n' MG_DATA="$scratch/from-build" "$build/pokuro"
expect_status 0 "the built pokuro with MG_DATA"
cmp -s "$scratch/from-build/pokuro.bf4" "$build/pokuro.bf4" || fail "the built pokuro's tile file was not copied"

# Relative paths of the machine's settings still mean the start folder.
run_game $'esc\nq\n' "${player[@]}" MG_SCREEN_DUMP=end.bin "$zunbo"
[ -f "$start/end.bin" ] && [ ! -e "$xdg/zunbo/end.bin" ] || fail "MG_SCREEN_DUMP=end.bin went elsewhere"
echo "the installed games run in their own folders"
