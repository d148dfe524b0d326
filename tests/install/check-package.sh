#!/usr/bin/env bash
# Builds the Debian package (scripts/package-deb.sh, in WORK_DIR so that a second run only
# rebuilds what changed) and checks its fields, its file list and what lintian says of it.
#   check-package.sh SOURCE_DIR VERSION WORK_DIR
source "$(dirname "$0")/common.sh"
source_dir=$1 version=$2 work=$3
need dpkg-deb dpkg
need dpkg-shlibdeps dpkg-dev
need lintian lintian

arch=$(dpkg --print-architecture)
JOBS=${JOBS:-2} bash "$source_dir/scripts/package-deb.sh" "$work" > "$scratch/package.out" 2>&1 ||
  { cat "$scratch/package.out" >&2; fail "the package was not built"; }
deb=$work/spinville_${version}_$arch.deb
[[ -f "$deb" ]] || fail "no $deb"

control() { dpkg-deb -f "$deb" "$1"; }
[[ "$(control Package)" == spinville ]] || fail "Package: $(control Package)"
[[ "$(control Version)" == "$version" ]] || fail "Version: $(control Version), expected $version"
[[ "$(control Section)" == games ]] || fail "Section: $(control Section)"
depends=$(control Depends)
for lib in libc6 libsdl2-2.0-0 libsdl2-mixer-2.0-0 liblmdb0 fonts-dejavu-core; do
  [[ ", $depends," == *", $lib"[\ ,]* ]] || fail "Depends lacks $lib: $depends"
done

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' > "$scratch/files"
for file in /usr/games/spinville /usr/games/spinville-sim \
            /usr/share/games/spinville/scene/main.json /usr/share/games/spinville/audio/build.wav \
            /usr/share/games/spinville/icons/spinville-128.png \
            /usr/share/applications/org.spinville.Spinville.desktop \
            /usr/share/metainfo/org.spinville.Spinville.metainfo.xml \
            /usr/share/icons/hicolor/scalable/apps/org.spinville.Spinville.svg \
            /usr/share/icons/hicolor/512x512/apps/org.spinville.Spinville.png \
            /usr/share/man/man6/spinville.6.gz /usr/share/man/man6/spinville-sim.6.gz \
            /usr/share/doc/spinville/copyright /usr/share/doc/spinville/changelog.gz; do
  grep -qx "$file" "$scratch/files" || fail "the package lacks $file"
done
# Nothing outside Debian's places for a game.
if grep -Ev '^/(|usr/?|usr/share/?|usr/games/.*|usr/share/(games|doc|man|icons|applications|metainfo)/.*)$' \
     "$scratch/files"; then
  fail "the package has files outside the games layout (above)"
fi
grep -q '/usr/share/games/spinville/scene/\.' "$scratch/files" && fail "hidden files in the data"

lintian --tag-display-limit 0 "$deb" > "$scratch/lintian.out" 2>&1 || true
grep -v '^running with root privileges' "$scratch/lintian.out" || true
if grep -E '^[EW]: ' "$scratch/lintian.out"; then
  fail "lintian reports errors or warnings (above)"
fi
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes, lintian without errors or warnings"
