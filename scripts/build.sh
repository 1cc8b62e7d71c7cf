#!/usr/bin/env bash
# Configures (once) and builds the tree in build/. Extra arguments go to cmake --build.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${EMBLEMIST_BUILD_TYPE:-RelWithDebInfo}"
fi
cmake --build build "$@"
