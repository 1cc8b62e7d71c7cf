#!/usr/bin/env bash
# Configures (once) and builds a tree. EMBLEMIST_BUILD_DIR (default build) names the tree,
# EMBLEMIST_BUILD_TYPE its build type and EMBLEMIST_CMAKE_ARGS further configure options.
# Extra arguments go to cmake --build.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${EMBLEMIST_BUILD_DIR:-build}"
# Cached objects are shared between clones of the repository wherever they live.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
# Objects with debug information would otherwise be keyed by the build folder too, so a fresh
# clone elsewhere could not use them; the debug information may then name another clone's
# build folder, which only matters to a debugger looking for relative sources.
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
if [ ! -f "$dir/build.ninja" ]; then
    # shellcheck disable=SC2086
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="${EMBLEMIST_BUILD_TYPE:-RelWithDebInfo}" \
        ${EMBLEMIST_CMAKE_ARGS:-}
fi
cmake --build "$dir" "$@"
