#!/usr/bin/env bash
# Builds and runs the benchmarks (not part of ./test.sh). Extra arguments go to each benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh >&2
for bench in build/bench/*_bench; do
    echo "== $(basename "$bench")"
    "$bench" "$@"
done
