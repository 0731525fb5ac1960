#!/bin/sh
# Installs what building, running and testing need, and nothing when all of
# it is already there (so a second run costs a few milliseconds).
set -e

PACKAGES="build-essential cmake ninja-build pkg-config
qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev
libqt6widgets6 libqt6printsupport6 libqt6xml6 libqt6network6 libqt6test6 qt6-qpa-plugins
fonts-ipafont-gothic qt6-translations-l10n
xvfb xauth poppler-utils qpdf imagemagick
libsqlite3-dev
desktop-file-utils appstream fcitx5-frontend-qt6 qt6-gtk-platformtheme"

# Needs of single scripts, never of ./test.sh: "fuzz" (scripts/fuzz.sh)
# adds clang, whose compiler-rt carries libFuzzer.
for need in "$@"; do
    case $need in
        fuzz) PACKAGES="$PACKAGES clang" ;;
        *) echo "setup.sh: unknown need $need" >&2; exit 1 ;;
    esac
done

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
SUDO=""
if [ "$(id -u)" != 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
        SUDO=sudo
    else
        echo "These packages are missing and installing them needs root:$missing" >&2
        exit 1
    fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
# shellcheck disable=SC2086
$SUDO apt-get install -y --no-install-recommends $missing
