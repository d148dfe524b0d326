#!/usr/bin/env bash
# The part of check-installed-tree.sh that runs with the source tree out of reach: both
# installed binaries, the window game once on the offscreen driver and once started by its
# desktop entry's Exec line on an Xvfb display, where its window must carry the entry's class.
#   run-installed.sh PREFIX SCRATCH SOURCE_DIR VERSION DESKTOP_ID
set -euo pipefail
prefix=$1 scratch=$2 source_dir=$3 version=$4 id=$5
cd "$scratch"
if [[ -e "$source_dir/assets/scene/main.json" ]]; then echo "note: the source tree is still in reach"; fi

[[ "$("$prefix/bin/spinville-sim" --version)" == "spinville-sim $version" ]] || exit 11
"$prefix/bin/spinville-sim" play.sim > sim.out 2> sim.err || exit 12
status=0
"$scratch/lonely-sim" play.sim > /dev/null 2> lonely.err || status=$?
[[ $status == 2 ]] || exit 13

[[ -x "$prefix/bin/spinville" ]] || exit 0
[[ "$("$prefix/bin/spinville" --version)" == "spinville $version" ]] || exit 14
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  timeout 120 "$prefix/bin/spinville" --benchmark-frames 10 > game.out 2> game.err || exit 15

if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
  echo "note: no xvfb-run or xdotool (make setup installs them): the desktop entry was not started"
  exit 0
fi
exec_line=$(sed -n 's/^Exec=//p' "$prefix/share/applications/$id.desktop")
mkdir -p home
PATH="$prefix/bin:$PATH" HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/data" \
  XDG_PICTURES_DIR="$scratch/home/pictures" SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 \
  timeout 90 xvfb-run -a bash -c '
    $0 > entry.out 2> entry.err &
    game=$!
    window=$(timeout 30 xdotool search --sync --class "$1" | head -1) || true
    kill -TERM $game
    status=0
    wait $game || status=$?
    echo "window=$window status=$status" > entry.result' "$exec_line" "$id" || exit 16
grep -Eq '^window=[0-9]+ status=0$' entry.result || exit 17
