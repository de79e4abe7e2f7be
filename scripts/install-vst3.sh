#!/usr/bin/env bash
# Builds the release VST3 bundle alone (no tests) and installs it for the current user, in
# ~/.vst3 (or the folder given as the first argument), where Linux hosts look for VST3 plug-ins.
# Shares its build tree and framework objects with scripts/run.sh.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

destination="${1:-$HOME/.vst3}"
build="$root/build/release"
configure "$build" -DKORVANE_BUILD_TESTS=OFF
cmake --build "$build" --target Korvane_VST3

bundle="$build/Korvane_artefacts/Release/VST3/Korvane.vst3"
mkdir -p "$destination"
rm -rf "$destination/Korvane.vst3"
cp -R "$bundle" "$destination/"
echo "installed $destination/Korvane.vst3"
