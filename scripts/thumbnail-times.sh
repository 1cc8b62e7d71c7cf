#!/usr/bin/env bash
# Times the thumbnail of every shipped template as a file manager asks for it (256 pixels, one
# process per file): the best of five runs each, in milliseconds. Not part of ./test.sh.
#   scripts/thumbnail-times.sh [SIZE]
set -euo pipefail
cd "$(dirname "$0")/.."
size="${1:-256}"
scripts/build.sh --target emblemist-cli >&2
cli=build/bin/emblemist-cli
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
export EMBLEMIST_HOME="$out/home"
shopt -s nullglob
templates=(build/bin/Data/Graphics/Templates/*/*.qzt build/bin/Data/Graphics/Templates/*.qzt)
[ ${#templates[@]} -gt 0 ] || { echo "no templates in build/bin; build the content first" >&2; exit 1; }
for template in "${templates[@]}"; do
    best=""
    for _ in 1 2 3 4 5; do
        start=$(date +%s%N)
        "$cli" thumbnail "$template" "$out/thumb.png" --size "$size" >/dev/null 2>&1 || true
        ms=$((($(date +%s%N) - start) / 1000000))
        if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
    done
    printf '%5d ms  %s\n' "$best" "${template#build/bin/Data/Graphics/Templates/}"
done
