#!/usr/bin/env bash
# The real game under virtual X servers of several sizes: the window opens at
# the largest whole multiple of 640 x 360 that fits the screen (never below
# 1x). Without a data folder (neither XDG_DATA_HOME nor HOME) the game says
# so once and writes no settings file in the folder it was started from.
# Exit 77 (skipped) when no X server can be started here.
set -uo pipefail
bin=$(realpath "$1")

if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v xwininfo >/dev/null 2>&1; then
  echo "skipped: xvfb-run or xwininfo is not installed"
  exit 77
fi
if ! xvfb-run -a -s "-screen 0 640x480x24" true >/dev/null 2>&1; then
  echo "skipped: no X server could be started"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Runs the game until its window shows (at most 10 s), notes the window's
# size, and ends it as a closing session would.
cat >"$work/inner.sh" <<'INNER'
bin="$1" home="$2"
cd "$WORK/here"
if [ "$home" = home ]; then
  HOME="$WORK" XDG_DATA_HOME="$WORK/data" "$bin" >"$WORK/out.log" 2>&1 &
else
  env -u HOME -u XDG_DATA_HOME "$bin" >"$WORK/out.log" 2>&1 &
fi
pid=$!
size=""
for _ in $(seq 1 100); do
  size=$(xwininfo -root -tree | grep '"Fulgades"' | head -1 | grep -o '[0-9]*x[0-9]*+' | head -1 | tr -d +)
  [ -n "$size" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
echo "$size" >"$WORK/size"
kill -TERM "$pid" 2>/dev/null
wait "$pid"
INNER

fail=0
# screen, window wanted, with or without a data folder
for c in "1920x1200 1920x1080 nohome" "1366x768 1280x720 home" "800x600 640x360 home" "2600x1500 2560x1440 home"; do
  read -r screen want home <<<"$c"
  rm -rf "$work/here" "$work/data" && mkdir -p "$work/here"
  WORK="$work" xvfb-run -a -s "-screen 0 ${screen}x24" bash "$work/inner.sh" "$bin" "$home"
  got=$(cat "$work/size" 2>/dev/null)
  if [ "$got" != "$want" ]; then
    echo "screen $screen: window \"$got\", wanted $want"; cat "$work/out.log"; fail=1
  else
    echo "screen $screen: window $got"
  fi
  if [ "$home" = nohome ]; then
    said=$(grep -c "^fulgades : aucun dossier de données, les réglages ne seront pas enregistrés$" "$work/out.log")
    if [ "$said" -ne 1 ]; then
      echo "no data folder: said it $said times"; cat "$work/out.log"; fail=1
    fi
    if [ -n "$(ls -A "$work/here")" ]; then
      echo "no data folder: wrote $(ls -A "$work/here") where it was started"; fail=1
    fi
  fi
done
exit $fail
