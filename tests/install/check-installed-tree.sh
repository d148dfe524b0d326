#!/usr/bin/env bash
# make install into a scratch prefix, moved elsewhere afterwards, then both installed binaries
# run with the source and build trees out of reach (an empty folder mounted over each where a
# mount namespace is allowed): the runner plays a script, the window game plays frames on
# SDL's offscreen driver, and a binary without its data says where it looked.
#   check-installed-tree.sh BUILD_DIR SOURCE_DIR VERSION
source "$(dirname "$0")/common.sh"
build=$1 source_dir=$2 version=$3

cmake --install "$build" --prefix "$scratch/first" >/dev/null
mv "$scratch/first" "$scratch/prefix"
prefix=$scratch/prefix
printf 'launch\nwait 3\nget Coins\ntext goldText\ntap parsel1\nwait 1\ndump\nquit\n' > "$scratch/play.sim"
"$build/bin/spinville-sim" "$scratch/play.sim" > "$scratch/expected.out"
cp "$prefix/bin/spinville-sim" "$scratch/lonely-sim"

cat > "$scratch/run.sh" <<RUN
set -euo pipefail
cd "$scratch"
test ! -e "$source_dir/assets/scene/main.json" || echo "note: the source tree is still in reach"
[[ "\$("$prefix/bin/spinville-sim" --version)" == "spinville-sim $version" ]]
[[ "\$("$prefix/bin/spinville" --version)" == "spinville $version" ]]
"$prefix/bin/spinville-sim" play.sim > sim.out 2> sim.err
if "$scratch/lonely-sim" play.sim > /dev/null 2> lonely.err; then exit 3; else [[ \$? == 2 ]]; fi
if [[ -x "$prefix/bin/spinville" ]]; then
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    timeout 120 "$prefix/bin/spinville" --benchmark-frames 10 --store "$scratch/store" \
    > game.out 2> game.err
fi
RUN
env -u SPINVILLE_DATA_DIR bash -c '
  if unshare -m true 2>/dev/null; then
    exec unshare -m bash -c "mkdir -p \"$0/empty\" && mount --bind \"$0/empty\" \"$1\" &&
      { [[ \"$2\" == \"$1\"/* ]] || mount --bind \"$0/empty\" \"$2\"; } && bash \"$0/run.sh\"" "$@"
  fi
  echo "note: no mount namespace here; the installed tree was moved after installing instead"
  bash "$0/run.sh"' "$scratch" "$source_dir" "$build" || {
  cat "$scratch"/*.err >&2 2>/dev/null || true
  fail "the installed binaries did not run as expected"
}

grep -q '^goldText=' "$scratch/sim.out" || fail "the runner printed no coin text: $(cat "$scratch/sim.out")"
cmp -s "$scratch/expected.out" "$scratch/sim.out" ||
  fail "the installed runner played otherwise than the build tree's: $(diff "$scratch/expected.out" "$scratch/sim.out")"
grep -q "cannot find the game's data" "$scratch/lonely.err" ||
  fail "a binary without data gave no clear message: $(cat "$scratch/lonely.err")"
if [[ -x "$prefix/bin/spinville" ]]; then
  grep -q '^city:' "$scratch/game.out" || fail "the window game played no frames: $(cat "$scratch/game.err")"
  ! grep -Ei 'font|cannot|sound .* cannot' "$scratch/game.err" ||
    fail "the window game complained (above)"
fi
echo "installed tree: the runner and the window game ran from $prefix"
