#!/usr/bin/env bash
# Smoke run of the real game under a virtual X server: the window opens, the
# loop runs for a few seconds, and a termination request (which the game
# handles like the window's close button) ends it within a second.
# Exit 77 (skipped) when no X server can be started here.
set -uo pipefail
bin="$1"

if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "skipped: xvfb-run is not installed"
  exit 77
fi
if ! xvfb-run -a -s "-screen 0 1366x768x24" true >/dev/null 2>&1; then
  echo "skipped: no X server could be started"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The game's data folder follows the platform's convention: keep it here.
export XDG_DATA_HOME="$work/data" HOME="$work"
export SDL_AUDIODRIVER=dummy
# The display's own libraries (D-Bus, the GL driver) keep allocations at exit
# that are not the game's; the unit tests check the game's code for leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

cat >"$work/inner.sh" <<'INNER'
bin="$1"
"$bin" >"$WORK/out.log" 2>&1 &
pid=$!
sleep 3
if ! kill -0 "$pid" 2>/dev/null; then
  echo "the game ended on its own:"; cat "$WORK/out.log"; exit 1
fi
# Where the X tools are at hand, look for the window itself too.
if command -v xwininfo >/dev/null 2>&1; then
  if ! xwininfo -root -tree | grep -q '"Fulgades"'; then
    echo "no window named Fulgades:"; xwininfo -root -tree; kill -KILL "$pid"; exit 1
  fi
  echo "window: $(xwininfo -root -tree | grep '"Fulgades"' | head -1 | sed 's/^ *//')"
fi
start=$(date +%s%N)
kill -TERM "$pid"
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.01
done
if kill -0 "$pid" 2>/dev/null; then
  echo "the game did not quit within a second"; kill -KILL "$pid"; exit 1
fi
wait "$pid"; rc=$?
ms=$(( ($(date +%s%N) - start) / 1000000 ))
echo "quit in ${ms} ms, exit status $rc"
cat "$WORK/out.log"
[ "$rc" -eq 0 ] || exit 1
[ -d "$XDG_DATA_HOME/fulgades" ] || { echo "no data folder was made"; exit 1; }
INNER

WORK="$work" xvfb-run -a -s "-screen 0 1366x768x24" bash "$work/inner.sh" "$bin"
