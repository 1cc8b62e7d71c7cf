#!/usr/bin/env bash
# Exporting a logo to SVG against exporting it to PNG, whole processes in one hyperfine run
# (ratios from one run are what count: the machine is noisy), and the SVG's size.
#   bench/vector-export.sh [LOGO.qzl ...]   (default: ../shared/bench/heavy.qzl and plain.qzl)
# EMBLEMIST_BUILD_DIR names the build tree (default build); needs hyperfine.
set -euo pipefail
cd "$(dirname "$0")/.."
cli=$PWD/${EMBLEMIST_BUILD_DIR:-build}/bin/emblemist-cli
(($# > 0)) || set -- ../shared/bench/heavy.qzl ../shared/bench/plain.qzl
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export EMBLEMIST_HOME=$work/home QT_QPA_PLATFORM=offscreen
for logo in "$@"; do
    name=$(basename "$logo" .qzl)
    hyperfine -N --style basic --warmup 1 --runs "${RUNS:-5}" \
        -n "$name to svg" "$cli export $logo $work/$name.svg" \
        -n "$name to png" "$cli export $logo $work/$name.png"
    echo "$name: SVG $(($(stat -c %s "$work/$name.svg") / 1024)) KB," \
        "PNG $(($(stat -c %s "$work/$name.png") / 1024)) KB"
done
