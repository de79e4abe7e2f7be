#!/usr/bin/env bash
# The standalone program starts on a bare X display with no audio device, keeps running, and
# quits cleanly on an interrupt. Its settings go to a throwaway home folder.
set -euo pipefail

app="$1"
stay_up_seconds=5
quit_timeout_seconds=10

[ -x "$app" ] || { echo "no standalone program at $app" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "needs an X display (run under xvfb-run)" >&2; exit 1; }

home=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid" 2>/dev/null || true; fi
  rm -rf "$home"
}
trap cleanup EXIT

HOME="$home" XDG_CONFIG_HOME="$home/.config" "$app" >"$home/output.log" 2>&1 &
pid=$!
sleep "$stay_up_seconds"

if ! kill -0 "$pid" 2>/dev/null; then
  status=0
  wait "$pid" || status=$?
  pid=""
  echo "the program ended within ${stay_up_seconds} s (status $status):" >&2
  cat "$home/output.log" >&2
  exit 1
fi

# The framework's standalone applications quit through their message loop on SIGINT.
kill -INT "$pid"
for ((tick = 0; tick < quit_timeout_seconds * 10; ++tick)); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "the program did not quit within ${quit_timeout_seconds} s of an interrupt" >&2
  cat "$home/output.log" >&2
  exit 1
fi

status=0
wait "$pid" || status=$?
pid=""
cat "$home/output.log"
if [ "$status" -ne 0 ]; then
  echo "the program quit with status $status" >&2
  exit 1
fi
echo "the program ran for ${stay_up_seconds} s and quit cleanly"
