#!/usr/bin/env bash
# Builds a Release tree (build-release, or EMBLEMIST_BUILD_DIR) and makes the Debian package
# dist/emblemist_VERSION_ARCH.deb from its install into /usr, then checks it with appstreamcli
# and lintian. Extra arguments go to cmake --build (e.g. -j2).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

# Building the package needs more than building the program: the packaging tools, a virtual
# display for the screenshots, and the checkers.
scripts/install-deps.sh
tools=(dpkg-dev binutils file xvfb xauth appstream lintian)
missing=()
for p in "${tools[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -q
    "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

dir="${EMBLEMIST_BUILD_DIR:-build-release}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
# Configured every time, so a tree configured by hand still installs where the package needs.
# The program folder goes to /usr/lib/emblemist, outside the multiarch folders: nothing in it is
# a library other packages link.
# Debian's hardening flags (stack protector, fortified C library calls, read-only relocations
# bound at start) on top of the build type's; no -g, as the package is stripped.
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
cxxflags="$(flags CPPFLAGS) $(flags CXXFLAGS | sed 's/\(^\| \)-g\( \|$\)/ /; s/-O2//')"
ldflags=$(flags LDFLAGS)
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="${EMBLEMIST_BUILD_TYPE:-Release}" \
    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_LIBDIR=lib -DEMBLEMIST_CONTENT=ON \
    -DEMBLEMIST_TESTS=OFF -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
    -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$dir" "$@"

version=$(sed -n 's/^project(Emblemist VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
arch=$(dpkg --print-architecture)
changelog_version=$(dpkg-parsechangelog -l packaging/changelog -S Version)
if [ "$changelog_version" != "$version" ]; then
    echo "package.sh: packaging/changelog's newest entry is $changelog_version," \
        "the project's version $version" >&2
    exit 1
fi

work="$dir/package"
stage="$work/debian/emblemist"
rm -rf "$work"
mkdir -p "$stage" dist
DESTDIR="$PWD/$stage" cmake --install "$dir" --prefix /usr >/dev/null
program="$stage/usr/lib/emblemist"
share="$stage/usr/share"
doc="$share/doc/emblemist"

# Debug information stays out of the package, as dh_strip would leave it.
while IFS= read -r -d '' file; do
    if file -b "$file" | grep -q '^ELF'; then
        strip --strip-unneeded --remove-section=.comment --remove-section=.note "$file"
    fi
done < <(find "$program" -type f -print0)

# The private fonts are copies of the Debian font packages' files: the package links to those
# instead and depends on their packages, so a font has one copy on the system and its security
# and bug fixes. The program reads a changed file's families again (fonts.index keeps sizes).
font_packages=()
fonts_folder=/usr/lib/emblemist/Data/Graphics/Fonts
while read -r package path; do
    target="/usr/share/fonts/$path"
    copy="$program/Data/Graphics/Fonts/$(basename "$path")"
    if [ -f "$copy" ] && cmp -s "$copy" "$target"; then
        ln -sf "$(realpath -m --relative-to="$fonts_folder" "$target")" "$copy"
        font_packages+=("$package")
    fi
done < <(grep -v '^#' data/fonts/fonts.txt | awk 'NF == 2')
for package in $(printf '%s\n' "${font_packages[@]}" | sort -u); do
    grep -q "Links to the font files of Debian's $package," packaging/copyright || {
        echo "package.sh: packaging/copyright does not name the fonts of $package" >&2
        exit 1
    }
done

# Screenshots for the software centre, taken by the installed designer on a virtual display
# with a home of its own (the settings and recovery copies it writes go with it).
shots="$share/emblemist/screenshots"
mkdir -p "$shots"
template=$(find "$program/Data/Graphics/Templates" -name '*.qzt' | sort | head -n 1)
grab() {
    local home
    home=$(mktemp -d)
    env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY EMBLEMIST_HOME="$home" \
        xvfb-run -a -s "-screen 0 1280x800x24" "$program/emblemist" --grab "$@"
    rm -rf "$home"
}
grab "$PWD/$shots/designer.png"
grab "$PWD/$shots/template.png" "$template"
chmod 644 "$shots"/*.png

# Debian wants manual pages and changelogs compressed, reproducibly.
gzip -9n "$share"/man/man1/*.1
mkdir -p "$doc"
cp packaging/copyright "$doc/copyright"
gzip -9nc packaging/changelog >"$doc/changelog.gz"

# Files a user can read, programs and folders they can enter; nothing writable but by root.
find "$stage" -type d -exec chmod 755 {} +
find "$stage" -type f ! -perm -u+x -exec chmod 644 {} +
find "$stage" -type f -perm -u+x -exec chmod 755 {} +
# Libraries and plug-ins are opened, never run.
find "$program" -type f -name '*.so' -exec chmod 644 {} +

appstreamcli validate --no-net "$share/metainfo/org.example.emblemist.Emblemist.metainfo.xml"

# Depends: the shared libraries of every ELF file, found by dpkg-shlibdeps from the system's
# symbols files (it finds the package's root by its DEBIAN folder); then what is opened at run
# time by name (OSMesa and GLU for 3D, Qt's TIFF plug-in), the interface faces and the private
# fonts' packages.
elves=()
while IFS= read -r -d '' file; do
    file -b "$file" | grep -q '^ELF' && elves+=("$PWD/$file")
done < <(find "$program" -type f -print0)
mkdir -p "$stage/DEBIAN"
printf 'Source: emblemist\n\nPackage: emblemist\nArchitecture: any\n' >"$work/debian/control"
shlibs=$(cd "$work" && dpkg-shlibdeps -O "${elves[@]}" | sed -n 's/^shlibs:Depends=//p')
runtime="libosmesa6, libglu1-mesa, qt6-image-formats-plugins, fonts-liberation2, fonts-dejavu-core"
fonts=$(printf '%s\n' "${font_packages[@]}" | sort -u | paste -sd, | sed 's/,/, /g')

cat >"$stage/DEBIAN/control" <<EOF
Package: emblemist
Version: $version
Architecture: $arch
Maintainer: The Emblemist developers <developers@emblemist.example.org>
Installed-Size: $(du -sk --exclude=DEBIAN "$stage" | cut -f1)
Depends: $shlibs, $runtime${fonts:+, $fonts}
Recommends: fonts-noto-core, fonts-wqy-microhei
Section: graphics
Priority: optional
Homepage: https://emblemist.example.org/
Description: logo designer
 Emblemist designs logos from text, shapes, pictures and effects. Start from an
 empty canvas or a template, drop graphics, shapes and text styles from the
 library, style every object (fills, outlines, shadows, blur, colour
 adjustments, auto effects, text warps, a lit 3D extrusion) and export the logo
 as JPEG, BMP, PNG, TIFF, GIF or PDF.
 .
 emblemist-cli renders, exports and describes logos without a window, for
 scripts and batch work, and draws their thumbnails for file managers.
EOF
(cd "$stage" && find . -path ./DEBIAN -prune -o -type f -printf '%P\0' | sort -z |
    xargs -0 md5sum >DEBIAN/md5sums)
chmod 644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"

deb="dist/emblemist_${version}_${arch}.deb"
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
echo "$root/$deb"
lintian --fail-on error --info "$deb"
