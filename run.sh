#!/bin/sh
# Installs what is missing, builds and starts UmamiLedger.
# The program keeps its settings and recipes beside its executable, so it is
# copied into bin/ and started from there: cleaning build/ never touches them.
set -e
cd "$(dirname "$0")"
./scripts/setup.sh
./scripts/build.sh
mkdir -p bin
cp -u build/UmamiLedger bin/UmamiLedger
if [ -z "$DISPLAY" ] && [ -z "$WAYLAND_DISPLAY" ]; then
    echo "UmamiLedger is built: $(pwd)/bin/UmamiLedger"
    echo "There is no display here. Start it on a desktop, or in a virtual one:"
    echo "    xvfb-run -a -s '-screen 0 1280x1024x24' $(pwd)/bin/UmamiLedger"
    exit 0
fi
exec ./bin/UmamiLedger
