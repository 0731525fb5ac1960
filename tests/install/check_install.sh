#!/bin/sh
# Installs into a fresh prefix, lists the tree against the expected one and
# runs the desktop-entry and AppStream validators on the installed files.
#   check_install.sh <build folder>
set -eu
build=$(cd "$1" && pwd)
id=org.example.umamiledger.UmamiLedger
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
cd "$prefix"

expected="bin/UmamiLedger
share/applications/$id.desktop
share/metainfo/$id.metainfo.xml
share/mime/packages/$id.xml"
for px in 16 24 32 48 64 128 256; do
    expected="$expected
share/icons/hicolor/${px}x${px}/apps/$id.png"
done
# The desktop's caches may be refreshed too (mime/, mimeinfo.cache): only
# the files we install are compared.
listed=$(find . -type f | sed 's|^\./||' | grep -v -e '^share/mime/[^p]' -e '^share/applications/mimeinfo.cache$' | sort)
if [ "$listed" != "$(echo "$expected" | sort)" ]; then
    echo "installed tree differs:"; echo "$listed"; exit 1
fi
[ -x bin/UmamiLedger ] || { echo "bin/UmamiLedger is not executable"; exit 1; }
for px in 16 24 32 48 64 128 256; do
    size=$(identify -format '%wx%h' "share/icons/hicolor/${px}x${px}/apps/$id.png")
    [ "$size" = "${px}x${px}" ] || { echo "icon ${px}: $size"; exit 1; }
done

desktop-file-validate "share/applications/$id.desktop"
appstreamcli validate --no-net "share/metainfo/$id.metainfo.xml"
xmllint --noout "share/mime/packages/$id.xml"
# The entry names what the other files provide.
grep -qx "Icon=$id" "share/applications/$id.desktop"
grep -qx 'Exec=UmamiLedger %F' "share/applications/$id.desktop"
grep -q 'MimeType=application/x-umamiledger-recipe;' "share/applications/$id.desktop"
grep -q '<glob pattern="\*.ulr"/>' "share/mime/packages/$id.xml"
# A fresh MIME database built from the installed definition knows ".ulr".
update-mime-database "$prefix/share/mime" >/dev/null 2>&1
grep -q '^application/x-umamiledger-recipe:\*\.ulr$' share/mime/globs
echo "install tree ok"
