#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Emblemist need.
# Idempotent: does nothing when everything is already there.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins
    libgtest-dev libgmock-dev libbenchmark-dev
    libgif-dev
    libosmesa6-dev libglu1-mesa-dev
    qt6-svg-dev openclipart-svg
    fonts-bebas-neue fonts-cabin fonts-cabinsketch fonts-comfortaa fonts-dancingscript
    fonts-ebgaramond fonts-inconsolata fonts-jetbrains-mono fonts-kristi fonts-lato
    fonts-league-spartan fonts-linuxlibertine fonts-lobster fonts-open-sans fonts-quicksand
    fonts-roboto-slab
    libfontconfig-dev fonts-liberation2 fonts-dejavu-core fonts-lohit-deva fonts-tlwg-loma-ttf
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
