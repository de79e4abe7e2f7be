#!/usr/bin/env bash
# Builds Korvane with its tests and runs every test: the concurrency tests under
# ThreadSanitizer and under AddressSanitizer with UBSan, then the whole suite, GUI tests on a
# virtual X display. A failing step does not stop the later ones; the exit status reports it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
display=(xvfb-run -a -s "-screen 0 1920x1200x24")

# Steinberg's validator, built from the SDK's sources; CTest runs it on the built bundle.
bash "$root/scripts/fetch-vst3sdk.sh"
validator_build="$root/build/vst3sdk"
cmake -S "$root/third_party/vst3sdk" -B "$validator_build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
  -DSMTG_ENABLE_VSTGUI_SUPPORT=OFF -DSMTG_ENABLE_VST3_PLUGIN_EXAMPLES=OFF \
  -DSMTG_ENABLE_VST3_HOSTING_EXAMPLES=OFF -DSMTG_ADD_VST3_UTILITIES=OFF \
  -DSMTG_RUN_VST_VALIDATOR=OFF >/dev/null
cmake --build "$validator_build" --target validator

build="$root/build/tests"
configure "$build" -DKORVANE_BUILD_TESTS=ON -DKORVANE_LOG_ASSERTIONS=ON \
  -DKORVANE_VST3_VALIDATOR="$validator_build/bin/Release/validator"
cmake --build "$build"

# After the plain build, whose framework objects the address build takes from the cache.
for sanitizer in tsan:thread asan:address,undefined; do
  configure "$root/build/${sanitizer%%:*}" -DKORVANE_BUILD_TESTS=ON -DKORVANE_LOG_ASSERTIONS=ON \
    -DKORVANE_SANITIZE="${sanitizer#*:}"
  cmake --build "$root/build/${sanitizer%%:*}" --target korvane_tests
done

status=0
# The sanitizer builds compile just the test files that hold these (tests/CMakeLists.txt).
concurrency_tests='ShapePublication*:*Concurrency*:*Stress*'
# setarch -R: ThreadSanitizer cannot place its shadow memory on kernels that randomise more
# address bits than it expects.
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" "${display[@]}" setarch "$(uname -m)" -R \
  "$root/build/tsan/tests/korvane_tests" --gtest_filter="$concurrency_tests" || status=1
ASAN_OPTIONS="strict_init_order=1" UBSAN_OPTIONS="print_stacktrace=1" "${display[@]}" \
  "$root/build/asan/tests/korvane_tests" --gtest_filter="$concurrency_tests" || status=1

(cd "$build" && "${display[@]}" ctest --output-on-failure --timeout 900 -j "$jobs") || status=1

# The saved-state reader against random and mutated states, for a bounded time.
bash "$root/scripts/fuzz.sh" || status=1
exit "$status"
