#!/usr/bin/env bash
# Contact sheets of every shipped template, for looking at them all at once: each category at
# full size, and all of them as the templates browser shows them (140-pixel previews).
#   scripts/contact-sheet.sh [OUTDIR]      (default: build/contact-sheets)
# Builds the command-line tool and the templates first. A template whose render writes anything
# to standard error is named, and the script ends with status 1 after drawing the sheets.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${EMBLEMIST_BUILD_DIR:-build}"
out="${1:-$dir/contact-sheets}"
command -v montage >/dev/null || { echo "montage is missing: install imagemagick" >&2; exit 1; }
scripts/build.sh --target emblemist-cli emblemist_templates >&2
cli="$dir/bin/emblemist-cli"
templates="$dir/bin/Data/Graphics/Templates"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export EMBLEMIST_HOME="$work/home"
export QT_QPA_PLATFORM=offscreen
mkdir -p "$out"
status=0
thumbnails=()
for folder in "$templates"/*/; do
    category="$(basename "$folder")"
    slug="$(echo "$category" | tr 'A-Z &' 'a-z--' | tr -s '-')"
    full=()
    for template in "$folder"*.qzt; do
        name="$(basename "$template" .qzt)"
        png="$work/$slug-$name.png"
        if ! "$cli" render "$template" "$png" 2>"$work/stderr" || [ -s "$work/stderr" ]; then
            echo "$category/$name: $(head -c 300 "$work/stderr")" >&2
            status=1
            continue
        fi
        full+=("$png")
        "$cli" thumbnail "$template" "$work/$slug-$name-small.png" --size 140 2>/dev/null
        thumbnails+=(-label "$name" "$work/$slug-$name-small.png")
    done
    [ ${#full[@]} -gt 0 ] || continue
    montage -label '%t' -pointsize 14 "${full[@]}" -title "$category" -geometry 400x300+8+8 \
        -tile 3x -background '#D8D8D8' "$out/$slug.png"
done
montage -pointsize 9 "${thumbnails[@]}" -geometry 140x140+4+4 -tile 10x \
    -background '#D8D8D8' "$out/all-thumbnails.png"
echo "contact sheets in $out" >&2
exit $status
