#!/usr/bin/env bash
# The batch command against one process per logo: ROWS rows (default 1000) of the plain
# benchmark logo with two fields to PNG, timed as one `emblemist-cli batch`, as one
# `emblemist-cli render` per row and as one rsvg-convert per row of the same logo as SVG, each
# loop run one process after another as a script would. Prints the two ratios.
#   bench/batch.sh [ROWS] [BENCH FOLDER]   (default 1000, ../shared/bench beside the repository)
# Needs python3 (to write the template), hyperfine and rsvg-convert (scripts/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
rows=${1:-1000}
folder=${2:-../shared/bench}
cli=$PWD/build/bin/emblemist-cli
scripts/build.sh --target emblemist-cli >&2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The plain logo with its two texts made fields, in place in their fixed-size records.
python3 - "$folder/plain.qzl" "$work/fields.qzl" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
def field(data, old, new):
    old_bytes = (old + '\0').encode('utf-16le')
    new_bytes = new.encode('utf-16le')
    new_bytes += b'\0' * max(0, len(old_bytes) - len(new_bytes))
    at = data.index(old_bytes)
    return data[:at] + new_bytes + data[at + len(new_bytes):]
data = field(data, 'LOGO', '{{Name}}')
data = field(data, 'since 2026', 'since {{Year}}')
open(sys.argv[2], 'wb').write(data)
PY
{
    echo "Name,Year"
    for ((i = 1; i <= rows; i++)); do echo "Shop $i,$((1900 + i % 125))"; done
} >"$work/rows.csv"
seq "$rows" >"$work/numbers"

export QT_QPA_PLATFORM=offscreen
hyperfine --runs 1 --style basic --export-json "$work/times.json" \
    --prepare "rm -rf '$work/out' && mkdir -p '$work/out'" \
    -n batch "'$cli' batch '$work/fields.qzl' '$work/rows.csv' '$work/out'" \
    -n render "xargs -I{} '$cli' render '$folder/plain.qzl' '$work/out/{}.png' <'$work/numbers'" \
    -n rsvg "xargs -I{} rsvg-convert -o '$work/out/{}.png' '$folder/plain.svg' <'$work/numbers'"

python3 - "$work/times.json" <<'PY'
import json, sys
times = {r['command']: r['mean'] for r in json.load(open(sys.argv[1]))['results']}
print(f"batch / render per row: {times['batch'] / times['render']:.3f}")
print(f"batch / rsvg-convert per row: {times['batch'] / times['rsvg']:.3f}")
PY
