#!/bin/sh
# Installs what is missing, builds, and runs every test through ctest.
set -e
cd "$(dirname "$0")"
./scripts/setup.sh
./scripts/check_layers.sh
./scripts/build.sh
cd build
ctest --output-on-failure -j "$(nproc)"
