#!/usr/bin/env bash
# Builds the Debian package spinville_<version>_<arch>.deb in OUT_DIR (default build/):
# a release build of both binaries with Debian's hardening flags, installed in Debian's layout
# for games (/usr/games, data in /usr/share/games/spinville), with the dependencies that
# dpkg-shlibdeps finds in the binaries plus the font package the UI uses.
#
#   scripts/package-deb.sh [OUT_DIR]      (JOBS=N sets the build's parallel jobs)
#
# Its build tree and staging folder are OUT_DIR/package/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/build}" && cd "${1:-$root/build}" && pwd)
work=$out/package
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

for tool in dpkg-deb dpkg-shlibdeps dpkg-buildflags dpkg-parsechangelog gzip strip; do
  command -v "$tool" >/dev/null || { echo "package-deb: $tool is missing (make setup-package installs it)" >&2; exit 1; }
done

# The compiler and linker flags of Debian's own packages (hardening included; the source path
# mapped away from the debug information, seen from the source root); CMake reads CFLAGS,
# CXXFLAGS and LDFLAGS but not CPPFLAGS. File times are the changelog's date, so the same
# source gives the same package.
cd "$root"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l packaging/debian/changelog -STimestamp)
export SOURCE_DATE_EPOCH
map="-ffile-prefix-map=$work/build=build"
export CFLAGS="$CFLAGS $CPPFLAGS $map" CXXFLAGS="$CXXFLAGS $CPPFLAGS $map"

cmake -S "$root" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_C_FLAGS="$CFLAGS" -DCMAKE_CXX_FLAGS="$CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
  -DSPINVILLE_INSTALL_DATADIR=share/games/spinville >/dev/null
cmake --build "$work/build" -j "$jobs" --target spinville spinville-sim man-pages

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$work/build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
changelog_version=$(sed -n '1s/^spinville (\([^)]*\)).*/\1/p' "$root/packaging/debian/changelog")
if [[ "$changelog_version" != "$version" ]]; then
  echo "package-deb: packaging/debian/changelog starts with $changelog_version, the project is $version" >&2
  exit 1
fi

stage=$work/debian/spinville
rm -rf "$stage"
umask 022
DESTDIR=$stage cmake --install "$work/build" --strip >/dev/null
# As dh_strip does: no compiler notes in the shipped binaries.
strip --remove-section=.comment --remove-section=.note "$stage/usr/games/"*
doc=$stage/usr/share/doc/spinville
install -d "$doc"
install -m 0644 "$root/packaging/debian/copyright" "$doc/copyright"
gzip -9 -n -c "$root/packaging/debian/changelog" > "$doc/changelog.gz"
chmod 0644 "$doc/changelog.gz"
find "$stage" -type d -exec chmod 0755 {} +
find "$stage" -type f -exec chmod 0644 {} +
chmod 0755 "$stage/usr/games/"*

# dpkg-shlibdeps reads the package's name from a control file beside the staged tree, and
# finds the tree's root by its DEBIAN folder.
install -d "$work/debian" "$stage/DEBIAN"
printf 'Source: spinville\n\nPackage: spinville\nArchitecture: any\n' > "$work/debian/control"
shlibs=$(cd "$work" && dpkg-shlibdeps -O -edebian/spinville/usr/games/spinville -edebian/spinville/usr/games/spinville-sim |
  sed -n 's/^shlibs:Depends=//p')
[[ -n "$shlibs" ]] || { echo "package-deb: dpkg-shlibdeps found no libraries" >&2; exit 1; }
size=$(du -sk --apparent-size "$stage" | cut -f1)

sed -e "s/@VERSION@/$version/" -e "s/@ARCH@/$arch/" -e "s/@SIZE@/$size/" \
  -e "s/@DEPENDS@/$shlibs, fonts-dejavu-core/" "$root/packaging/debian/control.in" > "$stage/DEBIAN/control"
(cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum) > "$stage/DEBIAN/md5sums"
chmod 0644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"

deb=$out/spinville_${version}_${arch}.deb
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
echo "$deb"
