#!/bin/sh
# The long run of tests/app/tst_killwrite: every writer killed at random
# moments, 300 times each (./test.sh kills each 30 times). Builds first.
#   scripts/killwrite.sh [rounds]
set -e
cd "$(dirname "$0")/.."
./scripts/build.sh >/dev/null
cd build
UL_KILL_ROUNDS=${1:-300} QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 ./tests/app/tst_killwrite killedWriterLeavesOldOrNew
