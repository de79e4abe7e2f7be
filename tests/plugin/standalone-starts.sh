#!/usr/bin/env bash
# The standalone program starts on a bare X display with no audio device and keeps running; an
# interrupt and a terminate signal each quit it cleanly through its normal quit path, which
# saves the sound ("filterState") to its settings file. Each run gets a throwaway home folder.
set -euo pipefail

app="$1"
stay_up_seconds=5
quit_timeout_seconds=10

[ -x "$app" ] || { echo "no standalone program at $app" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "needs an X display (run under xvfb-run)" >&2; exit 1; }

home=""
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid" 2>/dev/null || true; fi
  [ -z "$home" ] || rm -rf "$home"
}
trap cleanup EXIT

run_and_signal() { # signal name
  home=$(mktemp -d)
  HOME="$home" XDG_CONFIG_HOME="$home/.config" "$app" >"$home/output.log" 2>&1 &
  pid=$!
  sleep "$stay_up_seconds"

  if ! kill -0 "$pid" 2>/dev/null; then
    local status=0
    wait "$pid" || status=$?
    pid=""
    echo "the program ended within ${stay_up_seconds} s (status $status):" >&2
    cat "$home/output.log" >&2
    exit 1
  fi

  kill "-$1" "$pid"
  for ((tick = 0; tick < quit_timeout_seconds * 10; ++tick)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "the program did not quit within ${quit_timeout_seconds} s of SIG$1" >&2
    cat "$home/output.log" >&2
    exit 1
  fi

  local status=0
  wait "$pid" || status=$?
  pid=""
  cat "$home/output.log"
  if [ "$status" -ne 0 ]; then
    echo "the program quit with status $status on SIG$1" >&2
    exit 1
  fi

  local settings
  settings=$(find "$home" -name "Korvane.settings" -print -quit)
  if [ -z "$settings" ] || ! grep -q 'filterState' "$settings"; then
    echo "SIG$1 quit without saving the sound to the settings file (${settings:-none written})" >&2
    exit 1
  fi
  echo "the program ran for ${stay_up_seconds} s, quit cleanly on SIG$1 and saved its sound in ${settings#"$home"/}"
  rm -rf "$home"
  home=""
}

run_and_signal INT
run_and_signal TERM
