#!/usr/bin/env bash
# Builds and runs the benchmarks (not part of ./test.sh).
#   scripts/bench.sh [BENCHMARK ARGS...]     the Google Benchmark programs; arguments go to each
#   scripts/bench.sh --peers [FOLDER] [LOGO...]
#       whole-process renders of the benchmark logos beside rsvg-convert and Inkscape, side by
#       side in one hyperfine run per logo, with peak memory; FOLDER holds the logos and their
#       run.sh (default: ../shared/bench beside the repository), LOGO is badge, plain, heavy or
#       empty (default: badge plain heavy)
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ${1:-} == --peers ]]; then
    shift
    folder=../shared/bench
    if [[ $# -gt 0 && -d $1 ]]; then
        folder=$1
        shift
    fi
    if [[ ! -x $folder/run.sh ]]; then
        echo "bench.sh: no run.sh in $folder" >&2
        exit 2
    fi
    scripts/build.sh --target emblemist-cli >&2
    exec "$folder/run.sh" build/bin/emblemist-cli "$@"
fi
scripts/build.sh >&2
for bench in build/bench/*_bench; do
    echo "== $(basename "$bench")"
    "$bench" "$@"
done
