#!/usr/bin/env bash
# make install into a scratch prefix, moved elsewhere afterwards; then, with the source and
# build trees out of reach (an empty folder mounted over each where a mount namespace is
# allowed), run-installed.sh runs both installed binaries. The runner must play a script as
# the build tree's does, the window game must play frames and open its window from the desktop
# entry, and a binary without its data must say where it looked.
#   check-installed-tree.sh BUILD_DIR SOURCE_DIR VERSION DESKTOP_ID
source "$(dirname "$0")/common.sh"
build=$1 source_dir=$2 version=$3 id=$4
here=$(cd "$(dirname "$0")" && pwd)

cmake --install "$build" --prefix "$scratch/first" >/dev/null
mv "$scratch/first" "$scratch/prefix"
prefix=$scratch/prefix
cp "$here/run-installed.sh" "$scratch/"
printf 'launch\nwait 3\nget Coins\ntext goldText\ntap parsel1\nwait 1\ndump\nquit\n' > "$scratch/play.sim"
"$build/bin/spinville-sim" "$scratch/play.sim" > "$scratch/expected.out"
cp "$prefix/bin/spinville-sim" "$scratch/lonely-sim"

run=(bash "$scratch/run-installed.sh" "$prefix" "$scratch" "$source_dir" "$version" "$id")
status=0
if unshare -m true 2>/dev/null; then
  mkdir -p "$scratch/empty"
  hide="mount --bind '$scratch/empty' '$source_dir'"
  [[ "$build" == "$source_dir"/* ]] || hide+=" && mount --bind '$scratch/empty' '$build'"
  env -u SPINVILLE_DATA_DIR unshare -m bash -c "$hide && exec \"\$@\"" hide "${run[@]}" || status=$?
else
  echo "note: no mount namespace here; the installed tree was moved after installing instead"
  env -u SPINVILLE_DATA_DIR "${run[@]}" || status=$?
fi
if [[ $status != 0 ]]; then
  cat "$scratch"/*.err >&2 2>/dev/null || true
  fail "the installed binaries did not run as expected (step $status of run-installed.sh)"
fi

grep -q '^goldText=' "$scratch/sim.out" || fail "the runner printed no coin text: $(cat "$scratch/sim.out")"
cmp -s "$scratch/expected.out" "$scratch/sim.out" ||
  fail "the installed runner played otherwise than the build tree's: $(diff "$scratch/expected.out" "$scratch/sim.out")"
grep -q "cannot find the game's data" "$scratch/lonely.err" ||
  fail "a binary without data gave no clear message: $(cat "$scratch/lonely.err")"
if [[ -f "$scratch/game.out" ]]; then
  grep -q '^city:' "$scratch/game.out" || fail "the window game played no frames: $(cat "$scratch/game.err")"
  if grep -Ei 'font|cannot' "$scratch/game.err" "$scratch/entry.err" 2>/dev/null; then
    fail "the window game complained (above)"
  fi
fi
echo "installed tree: the runner and the window game ran from $prefix"
