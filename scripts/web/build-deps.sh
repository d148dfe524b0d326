#!/usr/bin/env bash
# Builds the libraries of the browser build with emscripten, once, into a cache folder shared by
# every checkout: SDL2, SDL2_mixer (WAV and Ogg Vorbis), Dear ImGui, ICU with data trimmed to the game's
# locales, stb_image and stb_image_write, GoogleTest, and copies of the header-only libraries.
# The folder's name carries a hash of the source versions, the compiler and these scripts (their
# comments left out), so a change to any of them builds a new copy, and the build of a new copy
# removes the older ones but the copy used last before it (prune-cache.sh). Prints the folder
# on its last line.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
source "$here/web-env.sh"
jobs=${JOBS:-$(nproc)}

find_source() {
  local dir
  dir=$(compgen -G "$WEB_SOURCES/$1-[0-9]*/" | sort -V | tail -n 1 || true)
  if [[ -z "$dir" ]]; then
    echo "web deps: no $1 source in $WEB_SOURCES; run 'make setup-web' first" >&2
    exit 1
  fi
  echo "${dir%/}"
}
SDL_SRC=$(find_source libsdl2)
MIXER_SRC=$(find_source libsdl2-mixer)
IMGUI_SRC=$(find_source imgui)
ICU_SRC=$(find_source icu)/source

key=$( {
  basename "$SDL_SRC"; basename "$MIXER_SRC"; basename "$IMGUI_SRC"; basename "$(dirname "$ICU_SRC")"
  emcc --version | head -n 1
  dpkg-query -W -f='${Version}\n' googletest nlohmann-json3-dev libglm-dev libstb-dev icu-devtools
  grep -hv '^ *#' "$here/build-deps.sh" "$here/trim-icu-data.sh" "$here/deps/CMakeLists.txt"
  # The locales the ICU data keeps (only the list: other edits of the file change nothing here).
  sed -n '/kKnownLocaleTags/,/};/p' "$repo/platform/locale/KnownLocales.cpp" | grep -o '"[A-Za-z-]*"'
} | sha256sum | cut -c1-16)
PREFIX=$WEB_CACHE/web-deps-$key

mkdir -p "$WEB_CACHE"
exec 9>"$PREFIX.lock"
flock 9
if [[ -f "$PREFIX/.complete" ]]; then
  touch "$PREFIX/.complete"  # its time tells which copy was used last
  echo "$PREFIX"
  exit 0
fi

work=$PREFIX.work
rm -rf "$work" "$PREFIX"
mkdir -p "$work" "$PREFIX/include" "$PREFIX/share/icu"
echo "web deps: building into $PREFIX" >&2
started=$SECONDS

fail() { echo "web deps: $1 failed; the end of $2:" >&2; tail -n 40 "$2" >&2; exit 1; }

# The header-only libraries, copied so that emscripten never sees all of /usr/include.
cp -r /usr/include/nlohmann /usr/include/glm "$PREFIX/include/"
cp /usr/include/stb/stb_image.h /usr/include/stb/stb_image_write.h "$PREFIX/include/"

# SDL and SDL_mixer are built for size (MinSizeRel, -Os): the page is downloaded before it
# starts, and neither library does much of a frame's work. SDL is built without what the game
# never calls: its 2D renderer (the game draws with OpenGL ES itself), joysticks, haptics,
# sensors and battery state, and the video drivers that are no browser's. SDL_LEAN_AND_MEAN
# leaves out SDL's fast surface blitters (a tenth of the page's code): the page hands SDL no
# surface (the window's icon is the desktop's, ImGui's cursors are the browser's own), and SDL's
# generic blitter still converts any 32-bit one.
build_sdl() {
  emcmake cmake -S "$SDL_SRC" -B "$work/sdl2" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DCMAKE_C_FLAGS=-DSDL_LEAN_AND_MEAN=1 -DSDL_RENDER=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF \
    -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_OFFSCREEN=OFF -DSDL_DUMMYVIDEO=OFF \
    -DSDL_DISKAUDIO=OFF
  cmake --build "$work/sdl2" --target install
  emcmake cmake -S "$MIXER_SRC" -B "$work/mixer" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=OFF -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" \
    -DSDL2MIXER_WAVE=ON -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_SAMPLES=OFF
  cmake --build "$work/mixer" --target install
}

# ICU and GoogleTest do not need SDL: they build while SDL's long serial configure runs. ImGui's
# SDL backend needs SDL's headers, so it builds after.
build_others() {
  emcmake cmake -S "$here/deps" -B "$work/others" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DIMGUI_SOURCE="$IMGUI_SRC" -DICU_SOURCE="$ICU_SRC" \
    -DSDL2_INCLUDE="$PREFIX/include/SDL2"
  cmake --build "$work/others" -j "$jobs" --target icuuc icui18n icudata stb gtest gtest_main gmock
}

build_sdl >"$work/sdl.log" 2>&1 &
sdl_pid=$!
build_others >"$work/others.log" 2>&1 || fail "ICU and GoogleTest" "$work/others.log"
bash "$here/trim-icu-data.sh" "$ICU_SRC/data/in/icudt72l.dat" "$PREFIX/share/icu/icudt72l.dat" \
  "$work/icu-data" >"$work/icu-data.log" 2>&1 || fail "the ICU data" "$work/icu-data.log"
wait "$sdl_pid" || fail "SDL2 and SDL2_mixer" "$work/sdl.log"
{ cmake --build "$work/others" -j "$jobs" && cmake --install "$work/others"; } \
  >>"$work/others.log" 2>&1 || fail "Dear ImGui" "$work/others.log"

cat "$work"/*.log >"$PREFIX/build.log"
rm -rf "$work"
touch "$PREFIX/.complete"
echo "web deps: built in $((SECONDS - started)) s" >&2
bash "$here/prune-cache.sh" "$WEB_CACHE" "$PREFIX"
echo "$PREFIX"
