#!/usr/bin/env bash
# The real binary without a display: no X or Wayland display, or a video
# driver that shows nothing, ends at once with the game's own one-line error
# and a non-zero status instead of running invisible.
set -uo pipefail
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A session's own runtime folder, so that only the game speaks when the
# Wayland attempt finds no compositor there.
mkdir -m 700 "$work/run"
export XDG_DATA_HOME="$work/data" HOME="$work" XDG_RUNTIME_DIR="$work/run" SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
want="fulgades : impossible d'ouvrir l'affichage"
fail=0
for driver in "" unreachable offscreen dummy; do
  if [ "$driver" = unreachable ]; then
    # A display named, but no server behind it.
    out=$(env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:987 timeout 20 "$bin" 2>&1); rc=$?
  elif [ -n "$driver" ]; then
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER="$driver" timeout 20 "$bin" 2>&1); rc=$?
  else
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$bin" 2>&1); rc=$?
  fi
  what="${driver:-no display}"
  if [ "$rc" -eq 0 ] || [ "$rc" -eq 124 ]; then
    echo "$what: exit status $rc, the game ran without a display"; fail=1
  elif [ "$out" != "$want" ]; then
    echo "$what: said \"$out\""; fail=1
  else
    echo "$what: exit status $rc, \"$out\""
  fi
done
exit $fail
