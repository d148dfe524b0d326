#!/usr/bin/env bash
# The desktop entry and the AppStream metadata as installed: both validators accept them, the
# entry's id, icon and window class agree, every screenshot listed is one of docs/screenshots/,
# and the metadata's newest release, the package changelog and the project agree on the version.
#   check-metadata.sh BUILD_DIR SOURCE_DIR VERSION DESKTOP_ID
source "$(dirname "$0")/common.sh"
build=$1 source_dir=$2 version=$3 id=$4
need desktop-file-validate desktop-file-utils
need appstreamcli appstream

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
entry=$scratch/prefix/share/applications/$id.desktop
metainfo=$scratch/prefix/share/metainfo/$id.metainfo.xml
[[ -f "$entry" && -f "$metainfo" ]] || fail "no $id.desktop or $id.metainfo.xml installed"

desktop-file-validate "$entry" || fail "desktop-file-validate refused $entry"
appstreamcli validate --no-net --strict "$metainfo" || fail "appstreamcli refused $metainfo"

field() { sed -n "s/^$1=//p" "$entry"; }
[[ "$(field Icon)" == "$id" ]] || fail "Icon=$(field Icon), expected $id"
[[ "$(field StartupWMClass)" == "$id" ]] || fail "StartupWMClass=$(field StartupWMClass), expected $id"
[[ "$(field Exec)" == spinville* ]] || fail "Exec=$(field Exec) does not start the game"
[[ "$(field Categories)" == "Game;Simulation;" ]] || fail "Categories=$(field Categories)"
for size in 48 64 128 192 256 512; do
  icon=$scratch/prefix/share/icons/hicolor/${size}x$size/apps/$id.png
  [[ -f "$icon" ]] || fail "no ${size}px icon"
  python3 - "$icon" "$size" <<'PY' || fail "$icon is not a ${size}x$size PNG"
import struct, sys
data = open(sys.argv[1], "rb").read(24)
size = int(sys.argv[2])
sys.exit(0 if data[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack(">II", data[16:24]) == (size, size) else 1)
PY
done
[[ -f "$scratch/prefix/share/icons/hicolor/scalable/apps/$id.svg" ]] || fail "no scalable icon"

python3 - "$metainfo" "$source_dir/docs/screenshots" "$version" "$id" <<'PY' || fail "the metadata disagrees (above)"
import os, sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
shots, version, cid = sys.argv[2], sys.argv[3], sys.argv[4]
problems = []
if root.findtext("id") != cid:
    problems.append(f"id {root.findtext('id')} is not {cid}")
if root.findtext("launchable") != cid + ".desktop":
    problems.append("the launchable is not the desktop entry")
for image in root.iter("image"):
    name = os.path.basename(image.text.strip())
    if not os.path.isfile(os.path.join(shots, name)):
        problems.append(f"screenshot {name} is not in docs/screenshots")
releases = root.find("releases")
newest = releases[0].get("version") if releases is not None and len(releases) else None
if newest != version:
    problems.append(f"the newest release is {newest}, the project is {version}")
if root.find("content_rating") is None:
    problems.append("no content rating")
for p in problems:
    print(p, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
changelog=$(sed -n '1s/^spinville (\([^)]*\)).*/\1/p' "$source_dir/packaging/debian/changelog")
[[ "$changelog" == "$version" ]] || fail "packaging/debian/changelog is at $changelog, the project at $version"
for page in spinville spinville-sim; do
  man=$scratch/prefix/share/man/man6/$page.6.gz
  gzip -t "$man" || fail "$page.6 is not installed compressed"
  zcat "$man" | grep -q "\"Spinville $version\"" || fail "$page.6 does not carry version $version"
done
echo "metadata: desktop entry, AppStream metadata, icons and manual pages agree on $id $version"
