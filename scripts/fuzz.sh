#!/usr/bin/env bash
# Builds the saved-state reader's libFuzzer target with clang, AddressSanitizer and UBSan in a
# build tree of its own, then feeds it random and mutated states for a bounded time (60 s, or
# KORVANE_FUZZ_SECONDS). A crash, a hang of an input, a leak or a sanitizer report fails the run.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build="$root/build/fuzz"
configure "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DKORVANE_BUILD_TESTS=ON -DKORVANE_FUZZ=ON -DKORVANE_SANITIZE=fuzzer-no-link,address,undefined
cmake --build "$build" --target korvane_state_fuzz

fuzzer="$build/tests/korvane_state_fuzz"
seeds="$build/fuzz-seeds"
corpus="$build/fuzz-corpus"
rm -rf "$seeds"
mkdir -p "$corpus"
KORVANE_FUZZ_SEED_DIR="$seeds" "$fuzzer"

# The seed fixes libFuzzer's own random source; the corpus grows across runs on one machine.
UBSAN_OPTIONS="print_stacktrace=1" "$fuzzer" "$corpus" "$seeds" \
  -seed=1 -max_total_time="${KORVANE_FUZZ_SECONDS:-60}" -timeout=10 -rss_limit_mb=4096 \
  -max_len=2097152 -dict="$root/tests/fuzz/state.dict" -print_final_stats=1
