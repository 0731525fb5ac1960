#!/bin/sh
# Builds everything with AddressSanitizer (LeakSanitizer with it) and
# UndefinedBehaviorSanitizer in build-asan/ and runs the whole suite there.
# Arguments go to ctest (e.g. -R tst_mainform).
set -e
cd "$(dirname "$0")/.."
./scripts/setup.sh
if [ ! -f build-asan/build.ninja ]; then
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DUL_SANITIZE=ON
fi
cmake --build build-asan -j "$(nproc)"
cd build-asan
ctest --output-on-failure -j "$(nproc)" "$@"
