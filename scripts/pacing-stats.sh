#!/bin/bash
# Plays a short session in a phone-sized window on a virtual X display and prints the game's
# frame rate while active and while idle (--stats): four seconds after start, three seconds of
# dragging the city, ten still seconds, a tap on the hamster building (the camera glides into
# the room), ten still seconds, quit. Needs Xvfb and xdotool.
#
#     scripts/pacing-stats.sh [build/bin/spinville] [extra options...]
set -euo pipefail
BIN=${1:-build/bin/spinville}
shift || true
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export BIN WORK EXTRA="$*"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  SDL_AUDIODRIVER=dummy "$BIN" --window 390x844 --store "$WORK/store" --stats $EXTRA \
    > "$WORK/out" 2>&1 &
  PID=$!
  sleep 2
  WID=$(xdotool search --sync --pid $PID | head -1)
  sleep 2
  xdotool mousemove --window $WID 200 500 mousedown 1
  for step in 1 2 3 4 5 6; do
    xdotool mousemove --window $WID $((200 + step * 6)) $((500 - step * 12)); sleep 0.5
  done
  xdotool mouseup 1
  sleep 10
  xdotool mousemove --window $WID 290 690 click 1
  sleep 10
  kill $PID; wait $PID || true
'
grep -E "(active|idle) [0-9.]+ fps" "$WORK/out"
