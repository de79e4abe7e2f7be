#!/usr/bin/env bash
# Builds the libFuzzer targets of the saved-state reader and of the wavetable importer with
# clang, AddressSanitizer and UBSan in a build tree of its own (the framework modules they call
# are instrumented too, so the fuzzers see inside them), then runs each for a bounded time
# (60 s, or KORVANE_FUZZ_SECONDS) from the committed seeds, with a dictionary. A crash, a hang
# of an input, a leak or a sanitizer report fails the run; its input lands in build/fuzz/findings.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build="$root/build/fuzz"
configure "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DKORVANE_BUILD_TESTS=ON -DKORVANE_FUZZ=ON -DKORVANE_SANITIZE=fuzzer-no-link,address,undefined
cmake --build "$build" --target korvane_state_fuzz korvane_import_fuzz

seconds="${KORVANE_FUZZ_SECONDS:-60}"
mkdir -p "$build/findings"

fuzz() { # target name, largest input in bytes, committed seed folder
  local name="$1" max_len="$2" committed="$3"
  local fuzzer="$build/tests/korvane_${name}_fuzz"
  local generated="$build/seeds/$name" corpus="$build/corpus/$name"
  rm -rf "$generated"
  mkdir -p "$corpus"
  # Seeds the target writes itself: those too large to keep in the repository.
  KORVANE_FUZZ_SEED_DIR="$generated" "$fuzzer"
  # The seed fixes libFuzzer's own random source; the corpus grows across runs on one machine.
  UBSAN_OPTIONS="print_stacktrace=1" "$fuzzer" "$corpus" "$generated" "$committed" \
    -seed=1 -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
    -dict="$root/tests/fuzz/$name.dict" -artifact_prefix="$build/findings/$name-" \
    -print_final_stats=1 2>&1 | tee "$build/$name.log" | grep -v '^#[0-9]*.*\(NEW\|REDUCE\|pulse\)'
  local status="${PIPESTATUS[0]}"
  echo "$name: $(grep -E '^#[0-9]+[[:space:]]+DONE' "$build/$name.log" | tail -n1)"
  return "$status"
}

status=0
fuzz state 2097152 "$root/tests/fuzz/state-seeds" || status=1
fuzz import 65536 "$root/tests/fuzz/import-seeds" || status=1
exit "$status"
