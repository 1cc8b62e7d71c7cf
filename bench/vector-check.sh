#!/usr/bin/env bash
# Vector export against the engine's own render: every logo is exported to SVG and to a vector
# PDF, drawn back by rsvg-convert and by poppler at the canvas's size and compared, both on
# white, with `emblemist-cli render`. Prints per file and format the share of pixels with a
# channel more than 48 levels off, the mean difference in levels, the file's size and how many
# pictures it holds; a file passes under 2 % and 6 levels. Exit status 1 when one does not.
#   bench/vector-check.sh [FILES...]   (default: the built templates and ../shared/bench/*.qzl)
# EMBLEMIST_BUILD_DIR names the build tree (default build); needs rsvg-convert (librsvg2-bin) and
# pdftoppm (poppler-utils) and ImageMagick's convert.
set -euo pipefail
cd "$(dirname "$0")/.."
cli=$PWD/${EMBLEMIST_BUILD_DIR:-build}/bin/emblemist-cli
if (($# == 0)); then
    mapfile -t files < <(find "${EMBLEMIST_BUILD_DIR:-build}/bin/Data/Graphics/Templates" \
        -name '*.qzt' | sort; ls ../shared/bench/*.qzl 2>/dev/null)
else
    files=("$@")
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export EMBLEMIST_HOME=$work/home QT_QPA_PLATFORM=offscreen

failed=0
# The share of pixels far off and the mean difference of two pictures, on white.
difference() {
    convert "$1" -background white -flatten -alpha off "$work/a.png"
    convert "$2" -background white -flatten -alpha off "$work/b.png"
    convert "$work/a.png" "$work/b.png" -compose difference -composite "$work/d.png"
    # A pixel is far off when its largest channel difference exceeds 48 levels.
    far=$(convert "$work/d.png" -separate -evaluate-sequence max -threshold 19.02% \
        -format '%[fx:mean*100]' info:)
    mean=$(convert "$work/d.png" -format '%[fx:mean*255]' info:)
}
report() { # NAME FORMAT FILE PICTURES
    local verdict=ok
    if ! awk -v f="$far" -v m="$mean" 'BEGIN { exit !(f < 2 && m < 6) }'; then
        verdict=FAIL
        failed=1
    fi
    printf '%-40s %-6s %8.3f %8.3f %9d %7d %s\n' "$1" "$2" "$far" "$mean" \
        $(($(stat -c %s "$3") / 1024)) "$4" "$verdict"
}
printf '%-40s %-6s %8s %8s %9s %7s %s\n' file format far% mean kB images verdict
for file in "${files[@]}"; do
    name=$(basename "$file")
    if ! "$cli" render "$file" "$work/engine.png" 2>"$work/err" ||
        ! "$cli" export "$file" "$work/logo.svg" 2>>"$work/err" ||
        ! "$cli" export "$file" "$work/logo.pdf" --format vector-pdf 2>>"$work/err"; then
        printf '%-40s %s\n' "$name" "failed: $(head -c 200 "$work/err" | tr '\n' ' ')"
        failed=1
        continue
    fi
    read -r w h < <(identify -format '%w %h\n' "$work/engine.png")
    rsvg-convert -w "$w" -h "$h" -b white -o "$work/svg.png" "$work/logo.svg"
    difference "$work/engine.png" "$work/svg.png"
    report "$name" svg "$work/logo.svg" "$(grep -c '<image' "$work/logo.svg" || true)"
    pdftoppm -png -singlefile -scale-to-x "$w" -scale-to-y "$h" "$work/logo.pdf" "$work/pdf"
    difference "$work/engine.png" "$work/pdf.png"
    report "$name" pdf "$work/logo.pdf" "$(grep -ac '/Subtype /Image' "$work/logo.pdf" || true)"
done
exit $failed
