#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes a release of the last commit in dist/: the Debian packages (the
# window's and vekkar-wake's, with their -dbgsym packages, .changes and
# .buildinfo), the Debian source package (.dsc, its orig tarball, which is
# the source tarball's bytes, and its .debian.tar.xz), the Windows zip and
# installer, the source tarball, and
# SHA256SUMS for the packages, the zip, the installer, the tarball, the
# .buildinfo and the source package; prints the paths of those ten, and
# nothing else, on standard output.
# Installs what is missing (Debian packages), needs no network otherwise,
# and gives the same bytes in any folder: SOURCE_DATE_EPOCH is the date of
# debian/changelog's entry, the release's date, which a rebuild from the
# source package takes too; the builds run in scratch trees of the
# committed files.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh release </dev/null >&2
root=$PWD
version=$(sed -n 's/^project(Vekkar VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
debian_version=$(sed -n '1s/^vekkar (\([^)]*\)).*/\1/p' packaging/debian/changelog)
if [[ "$debian_version" != "$version-1" ]]; then
  echo "packaging/debian/changelog is at $debian_version, the project at $version" >&2
  exit 1
fi
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l packaging/debian/changelog -STimestamp)
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C.UTF-8
dist=$root/dist
rm -rf "$dist"
mkdir -p "$dist"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The committed tree, with the Debian packaging where dpkg-buildpackage
# looks for it; the source root itself holds no debian/.
tree=$scratch/vekkar-$version
mkdir "$tree"
git archive HEAD | tar -x -C "$tree"
cp -r "$tree/packaging/debian" "$tree/debian"
# The source a packager starts from, as the commit holds it; gzip -n
# keeps no name or time of its own. The source package's orig tarball is
# the same bytes.
tarball_name=vekkar-$version.tar.gz
git archive --format=tar --prefix="vekkar-$version/" HEAD | gzip -9n >"$dist/$tarball_name"
cp "$dist/$tarball_name" "$scratch/vekkar_$version.orig.tar.gz"
echo "== Debian packages, source and binary" >&2
(cd "$tree" && dpkg-buildpackage -us -uc >&2)
mv "$scratch"/vekkar*_"$version"-1_amd64.* "$scratch/vekkar_$version-1.dsc" "$scratch/vekkar_$version-1.debian.tar.xz" \
  "$scratch/vekkar_$version.orig.tar.gz" "$dist/"

# Built for size (a download, and a program that does one thing): -Os, and
# every function and datum in a section of its own for the linker to drop.
# (Link-time optimisation makes MinGW-w64's GCC 12 fail.)
echo "== Windows program" >&2
windows=$scratch/windows
cmake -S "$tree" -B "$windows" -DCMAKE_TOOLCHAIN_FILE="$tree/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=MinSizeRel -DVEKKAR_TESTS=OFF -DVEKKAR_WERROR=ON \
  -DCMAKE_CXX_FLAGS="-ffunction-sections -fdata-sections -ffile-prefix-map=$tree=. -ffile-prefix-map=$windows=." \
  -DCMAKE_EXE_LINKER_FLAGS="-static -s -Wl,--gc-sections -Wl,--no-insert-timestamp" >&2
cmake --build "$windows" -j"$(nproc)" --target vekkar vekkar-wake vekkar_uninstall >&2
stage=$scratch/vekkar-$version-win64/vekkar-$version
mkdir -p "$stage"
cp "$windows/vekkar.exe" "$windows/vekkar-wake.exe" "$stage/"
# CR LF, so that Notepad shows them as they are.
sed 's/$/\r/' "$tree/LICENSE" >"$stage/LICENSE.txt"
sed 's/$/\r/' "$tree/CHANGELOG.md" >"$stage/CHANGELOG.txt"
sed "s/@VERSION@/$version/; s/\$/\r/" "$tree/packaging/windows/README.txt.in" >"$stage/README.txt"
touch -d "@$SOURCE_DATE_EPOCH" "$stage"/*
zip_name=vekkar-$version-win64.zip
python3 "$tree/scripts/stored-zip.py" "$dist/$zip_name" "$(dirname "$stage")" "vekkar-$version"
setup_name=vekkar-$version-win64-setup.exe
# The installer carries uninstall.exe beside the programs (the zip does
# not); its finish page's picture is drawn from the window's pixel art, as
# the icons are.
mkdir "$scratch/setup"
cp "$stage"/* "$windows/uninstall.exe" "$scratch/setup/"
touch -d "@$SOURCE_DATE_EPOCH" "$scratch/setup"/*
python3 "$tree/scripts/make-side-picture.py" "$tree/window/PixelArt.h" "$scratch/side.bmp"
# NSIS keeps each file's time, the picture's too.
touch -d "@$SOURCE_DATE_EPOCH" "$scratch/side.bmp"
makensis -V2 -DVERSION="$version" -DSTAGE="$scratch/setup" -DICON="$windows/win32-window/vekkar.ico" \
  -DSIDE="$scratch/side.bmp" -DOUT="$dist/$setup_name" "$tree/packaging/windows/vekkar.nsi" >&2

deb_names=("vekkar_${version}-1_amd64.deb" "vekkar-wake_${version}-1_amd64.deb")
# What the packages were built with, so that anyone can build them again
# and match their hashes.
buildinfo_name=vekkar_${version}-1_amd64.buildinfo
source_names=("vekkar_${version}-1.dsc" "vekkar_${version}-1.debian.tar.xz" "vekkar_${version}.orig.tar.gz")
names=("${deb_names[@]}" "$zip_name" "$setup_name" "$tarball_name" "$buildinfo_name" "${source_names[@]}")
(cd "$dist" && sha256sum "${names[@]}" >SHA256SUMS)
for name in "${names[@]}" SHA256SUMS; do echo "$dist/$name"; done
