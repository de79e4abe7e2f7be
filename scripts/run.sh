#!/usr/bin/env bash
# Builds the standalone program and starts it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build="$root/build/release"
configure "$build" -DKORVANE_BUILD_TESTS=OFF
cmake --build "$build" --target Korvane_Standalone
exec "$build/Korvane_artefacts/Release/Standalone/Korvane" "$@"
