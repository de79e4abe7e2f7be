#!/usr/bin/env bash
# Pictures of the editor for readers: builds the small screenshot program and runs it on a
# virtual display with a throwaway home folder, writing one PNG per background theme to
# docs/screenshots/. Run it again whenever what the editor shows changes, and commit the pictures.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build="$root/build/tests"
configure "$build" -DKORVANE_BUILD_TESTS=ON -DKORVANE_LOG_ASSERTIONS=ON
cmake --build "$build" --target korvane_screenshots

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
cd "$root"
HOME="$home" xvfb-run -a -s "-screen 0 1920x1200x24" \
  "$build/tests/korvane_screenshots" docs/screenshots
