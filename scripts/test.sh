#!/usr/bin/env bash
# Builds Korvane with its tests and runs every test (GUI tests on a virtual X display).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build="$root/build/tests"
configure "$build" -DKORVANE_BUILD_TESTS=ON -DKORVANE_LOG_ASSERTIONS=ON
cmake --build "$build"

cd "$build"
xvfb-run -a -s "-screen 0 1920x1200x24" \
  ctest --output-on-failure --timeout 900 -j "$jobs"
