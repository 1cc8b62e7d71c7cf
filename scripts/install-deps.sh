#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Emblemist need.
# Idempotent: does nothing when everything is already there.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins
    libgtest-dev libgmock-dev libbenchmark-dev
    libgif-dev libdeflate-dev zlib1g-dev libcsv-dev
    libosmesa6-dev libglu1-mesa-dev
    libcurl4-openssl-dev
    libfontconfig-dev fonts-liberation2 fonts-dejavu-core fonts-lohit-deva fonts-tlwg-loma-ttf
    # The last fallback faces, so text in any script comes out as letters: Noto for the
    # alphabets and abugidas, WenQuanYi for Chinese, Japanese and Korean.
    fonts-noto-core fonts-wqy-microhei
    # Library content: the private fonts (data/fonts/fonts.txt), the clip art the shape
    # silhouettes and the graphics library are drawn from, and the SVG renderer that draws it.
    fonts-open-sans fonts-lato fonts-cabin fonts-cabinsketch fonts-quicksand fonts-league-spartan
    fonts-ebgaramond fonts-linuxlibertine fonts-roboto-slab fonts-bebas-neue fonts-comfortaa
    fonts-yanone-kaffeesatz fonts-dancingscript fonts-lobster fonts-kristi fonts-breip
    fonts-inconsolata fonts-jetbrains-mono
    openclipart-svg qt6-svg-dev
    # The batch benchmark's timer and the SVG renderer it is measured against.
    hyperfine librsvg2-bin
    # The desktop integration's tests: the desktop entry's validator, the MIME database and the
    # query tool with its generic back-end, the AppStream metadata's validator.
    desktop-file-utils libxml2-utils xdg-utils shared-mime-info libfile-mimeinfo-perl appstream
    # The vector PDF writer's PDF library, and the tools its tests draw and check the files with.
    libpodofo-dev poppler-utils qpdf
    # The template contact sheets (scripts/contact-sheet.sh) are laid out by ImageMagick.
    imagemagick
    # The print PDF: LittleCMS for the colours, the FOGRA39 characterisation data and ArgyllCMS
    # that makes the press profile from it, Ghostscript that its tests draw the files with.
    liblcms2-dev icc-profiles-free argyll ghostscript
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
