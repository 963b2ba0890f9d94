#!/usr/bin/env bash
# Where packages are missing and there is neither root nor a working sudo
# (a fresh Debian without sudo, or a user sudo refuses), ./play and
# ./run-tests say so on one line and fail, before they build anything.
#   no_root_test.sh SOURCE_DIR
source "$(dirname "$0")/check.sh"
source_dir=$1

# Run as a user when the tests run as root.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    command -v setpriv >/dev/null || { echo "skipped: no setpriv to run as a user"; exit 0; }
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi

# A clone of the scripts, and a path with the few tools they use before the
# packages: no sudo in it, and a dpkg-query that finds nothing installed.
clone=$scratch/clone
mkdir -p "$clone/scripts" "$scratch/bin" "$scratch/refusing"
cp "$source_dir/play" "$source_dir/run-tests" "$clone/"
cp "$source_dir"/scripts/*.sh "$clone/scripts/"
for tool in bash env dirname mkdir grep id nproc tail cat tr sed; do
    ln -s "$(command -v "$tool")" "$scratch/bin/$tool"
done
printf '#!/bin/sh\nexit 1\n' > "$scratch/bin/dpkg-query"
printf '#!/bin/sh\necho "nobody is not in the sudoers file." >&2\nexit 1\n' > "$scratch/refusing/sudo"
chmod +x "$scratch/bin/dpkg-query" "$scratch/refusing/sudo"
chmod -R a+rwX "$scratch"

for sudo_is in missing refusing; do
    path=$scratch/bin
    [ $sudo_is = missing ] || path=$scratch/refusing:$path
    for command in ./play ./run-tests; do
        status=0
        (cd "$clone" && "${as_user[@]}" env -i PATH="$path" HOME="$scratch" $command \
            >"$scratch/out" 2>&1) || status=$?
        [ "$status" -ne 0 ] || fail "$command with sudo $sudo_is: status 0"
        [ "$(wc -l < "$scratch/out")" -eq 1 ] ||
            fail "$command with sudo $sudo_is: not one line: $(cat "$scratch/out")"
        grep -q '^setup: .* Debian packages are missing (.*g++.*), and installing them needs root or a working sudo' \
            "$scratch/out" || fail "$command with sudo $sudo_is: $(cat "$scratch/out")"
        # Debian's Node has no npm, which the web tests' set-up needs after the web build.
        [ "$command" = ./play ] || grep -q ' npm)' "$scratch/out" ||
            fail "$command with sudo $sudo_is does not name npm: $(cat "$scratch/out")"
        [ ! -e "$clone/build/CMakeCache.txt" ] || fail "$command configured a build"
    done
done
# A sudo that asks for a password (as Debian's does for a member of the sudo
# group) is let through to the install; this one refuses the install itself.
mkdir "$scratch/asking"
cat > "$scratch/asking/sudo" <<END
#!/bin/sh
[ "\$1" != -n ] || { echo "sudo: a password is required" >&2; exit 1; }
echo "\$*" >> "$scratch/asked"
exit 1
END
chmod +x "$scratch/asking/sudo"
chmod -R a+rwX "$scratch"
for command in ./play ./run-tests; do
    : > "$scratch/asked"
    chmod a+rw "$scratch/asked"
    status=0
    (cd "$clone" && "${as_user[@]}" env -i PATH="$scratch/asking:$scratch/bin" HOME="$scratch" \
        $command >"$scratch/out" 2>&1) || status=$?
    [ "$status" -ne 0 ] || fail "$command with a sudo that asks for a password: status 0"
    ! grep -q 'needs root or a working sudo' "$scratch/out" ||
        fail "$command refused a sudo that asks for a password: $(cat "$scratch/out")"
    grep -q '^apt-get ' "$scratch/asked" ||
        fail "$command did not ask sudo for apt-get: $(cat "$scratch/asked" "$scratch/out")"
done
echo "./play and ./run-tests say in one line that the packages need root or sudo, and go on with a sudo that asks for a password"
