#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: once in the optimised build
# and once in a build with the address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
# The address sanitizer guesses the bounds of the thread-local blocks of libraries loaded at run
# time (libjpeg, under Qt's image plug-in) from the heap bytes before them; depending on the heap's
# layout the guess is wild and the leak check at exit crashes. Those blocks are left unscanned.
export ASAN_OPTIONS=intercept_tls_get_addr=0
jobs="$(nproc)"

scripts/build.sh
ctest --test-dir build --output-on-failure -j "$jobs"

# The library content is generated and checked once, in the optimised tree; the engine code the
# generators use is exercised here by the unit tests.
EMBLEMIST_BUILD_DIR=build-asan EMBLEMIST_BUILD_TYPE=Debug \
    EMBLEMIST_CMAKE_ARGS="-DEMBLEMIST_SANITIZE=address,undefined -DEMBLEMIST_CONTENT=OFF" \
    scripts/build.sh
ctest --test-dir build-asan --output-on-failure -j "$jobs"
