#!/usr/bin/env bash
# Builds Korvane with its tests and runs every test: the engine and library tests with no display,
# the plug-in tests (processor, views, VST3 host path, validator, standalone) on a virtual X
# display, the engine and library tests again under AddressSanitizer with UBSan, the concurrency
# tests under ThreadSanitizer, and the state and import fuzzers for a bounded time. Last it
# prints the render benchmark's table, a speed record that never fails the run. A failing step
# does not stop the later ones; the exit status reports it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
display=(xvfb-run -a -s "-screen 0 1920x1200x24")
status=0
step() { echo "== $* ($(date +%T))"; }

# Steinberg's validator, built from the SDK's sources; CTest runs it on the built bundle.
step "validator"
bash "$root/scripts/fetch-vst3sdk.sh"
validator_build="$root/build/vst3sdk"
cmake -S "$root/third_party/vst3sdk" -B "$validator_build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
  -DSMTG_ENABLE_VSTGUI_SUPPORT=OFF -DSMTG_ENABLE_VST3_PLUGIN_EXAMPLES=OFF \
  -DSMTG_ENABLE_VST3_HOSTING_EXAMPLES=OFF -DSMTG_ADD_VST3_UTILITIES=OFF \
  -DSMTG_RUN_VST_VALIDATOR=OFF >/dev/null
cmake --build "$validator_build" --target validator

step "build"
build="$root/build/tests"
configure "$build" -DKORVANE_BUILD_TESTS=ON \
  -DKORVANE_VST3_VALIDATOR="$validator_build/bin/Release/validator"
cmake --build "$build"

step "engine and library tests, no display"
(cd "$build" && env -u DISPLAY ctest -L headless --output-on-failure --timeout 900 -j "$jobs") || status=1
step "plug-in and concurrency tests"
(cd "$build" && "${display[@]}" ctest -LE headless --output-on-failure --timeout 900 -j "$jobs") || status=1

# The sanitizer trees build only the executables they run: the address tree the engine and
# library tests (headless: no GUI module to compile) and the plug-in tests for the editor's stress
# tests, the thread tree the concurrency tests.
# Framework objects that are not instrumented come from the plain build's compiler cache.
step "AddressSanitizer and UBSan"
configure "$root/build/asan" -DKORVANE_BUILD_TESTS=ON -DKORVANE_SANITIZE=address,undefined
cmake --build "$root/build/asan" --target korvane_engine_tests
(cd "$root/build/asan" && ASAN_OPTIONS="strict_init_order=1" UBSAN_OPTIONS="print_stacktrace=1" \
  env -u DISPLAY ctest -L headless --output-on-failure --timeout 900 -j "$jobs") || status=1
# The editor's stress tests (open and close it many times) run in the address tree too, on the
# virtual display; the plug-in executable is built there for them alone. That build is every view
# once more, instrumented: about half an hour on two cores, so it runs where four or more cores
# share the work.
if [ "$jobs" -ge 4 ]; then
  cmake --build "$root/build/asan" --target korvane_plugin_tests
  (cd "$root/build/asan" && ASAN_OPTIONS="strict_init_order=1" UBSAN_OPTIONS="print_stacktrace=1" \
    "${display[@]}" ctest -L plugin -R Stress --output-on-failure --timeout 900) || status=1
else
  echo "the editor's stress tests under AddressSanitizer need four cores or more ($jobs here): not run"
fi

step "ThreadSanitizer"
configure "$root/build/tsan" -DKORVANE_BUILD_TESTS=ON -DKORVANE_SANITIZE=thread
cmake --build "$root/build/tsan" --target korvane_concurrency_tests
(cd "$root/build/tsan" && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest -L concurrency --output-on-failure --timeout 900) || status=1

# The saved-state reader and the wavetable importer against mutated input, for a bounded time.
step "fuzzing"
bash "$root/scripts/fuzz.sh" || status=1

# A speed record in every log; a slow run is read, never failed.
step "render benchmark"
if [ -x "$build/tests/korvane_bench" ]; then
  "$build/tests/korvane_bench" --benchmark_min_time=0.2 || echo "the benchmark did not finish (not a failure)"
fi

step "done, status $status"
exit "$status"
