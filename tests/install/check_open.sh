#!/bin/sh
# An installed copy in a folder its user may not write, started the way its
# desktop entry starts it, with a recipe file; a second start hands another
# file to the running copy and ends. The recipes land in the user's data
# folder and nothing appears in the install tree.
#   check_open.sh <build folder> <test data folder>
# Exit 77 (skipped) when, as root, setpriv cannot become an ordinary user.
set -eu
build=$(cd "$1" && pwd)
data=$(cd "$2" && pwd)
id=org.example.umamiledger.UmamiLedger
work=$(mktemp -d)
chmod 755 "$work"
first=""
cleanup() {
    if [ -n "$first" ]; then kill "$first" 2>/dev/null || true; wait "$first" 2>/dev/null || true; fi
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
home=$work/home
mkdir -p "$home/mail" "$work/tmp/run"
chmod 700 "$work/tmp/run"
cp "$data/exchange/windows.ulr" "$home/mail/肉じゃが.ulr"
cp "$data/exchange/sparse.ulr" "$home/mail/カレー.ulr"

as_user=""
if [ "$(id -u)" = 0 ]; then
    # Root may write anywhere: the run becomes nobody, for whom the install
    # tree (owned by root) is read-only.
    as_user="setpriv --reuid=65534 --regid=65534 --clear-groups"
    if ! $as_user true 2>/dev/null; then
        echo "setpriv cannot change the user here: skipped"
        exit 77
    fi
    chown -R 65534:65534 "$home" "$work/tmp"
else
    chmod -R a-w "$prefix"
fi
tree_before=$(cd "$prefix" && find . | sort)

# The command of the desktop entry, "%F" replaced by the file.
exec_line=$(sed -n 's/^Exec=//p' "$prefix/share/applications/$id.desktop")
program=${exec_line% %F}
# Replaces the calling (sub)shell, so that $! is the program itself.
run() {
    exec $as_user env -i HOME="$home" TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/tmp/run" \
        PATH="$prefix/bin:/usr/bin:/bin" QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 \
        QT_LOGGING_RULES='qt.qpa.*=false' "$@"
}
wait_for() {
    n=0
    while [ ! -e "$1" ]; do
        n=$((n + 1))
        if [ $n -gt 600 ]; then echo "timed out waiting for $1"; exit 1; fi
        if [ -n "$first" ] && ! kill -0 "$first" 2>/dev/null; then echo "the first copy ended"; exit 1; fi
        sleep 0.1
    done
}

store=$home/.local/share/UmamiLedger
cd "$home/mail"
(run "$program" "肉じゃが.ulr") &
first=$!
wait_for "$store/Cook/肉じゃが/材料.txt"

# The second start hands its file over, ends at once and creates nothing itself.
started=$(date +%s)
(run "$program" "$home/mail/カレー.ulr")
[ $(( $(date +%s) - started )) -lt 10 ] || { echo "the second copy took too long"; exit 1; }
wait_for "$store/Cook/カレー/材料.txt"
kill -0 "$first" || { echo "the first copy ended"; exit 1; }

[ -d "$store/Icon" ] || { echo "no Icon folder in $store"; exit 1; }
[ "$(cd "$prefix" && find . | sort)" = "$tree_before" ] || { echo "the install tree changed"; exit 1; }
[ -z "$(ls -A "$home/mail" | grep -v '\.ulr$' || true)" ] || { echo "files beside the recipe files"; exit 1; }
echo "opened through the installed entry: ok"
