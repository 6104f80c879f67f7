#!/bin/bash
# Runs every libFuzzer target of an instrumented build one after another, each for the same time,
# with its own corpus folder and its dictionary when tests/fuzz has one, and prints each run's
# final figures. Usage: scripts/fuzz.sh [seconds per target, default 600] [target names...]
# Build first (README "Fuzzing"); the build folder is build-fuzz unless FUZZ_BUILD says otherwise.
set -u
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
build=${FUZZ_BUILD:-build-fuzz}
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for src in tests/fuzz/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp | sed 's/^fuzz_//')"); done
fi
status=0
for name in "${targets[@]}"; do
    bin="$build/tests/fuzz/fuzz_$name"
    [ -x "$bin" ] || { echo "$name: $bin not built"; status=1; continue; }
    corpus="$build/corpus/$name"
    artifacts="$build/artifacts/$name/"
    mkdir -p "$corpus" "$artifacts"
    args=(-max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$artifacts")
    [ -f "tests/fuzz/fuzz_$name.dict" ] && args+=(-dict="tests/fuzz/fuzz_$name.dict")
    log="$build/fuzz_$name.log"
    nice -n 10 "$bin" "${args[@]}" "$corpus" >"$log" 2>&1
    rc=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    if [ $rc -eq 0 ]; then
        echo "$name: ${runs:-?} runs in ${seconds} s, nothing found"
    else
        echo "$name: FOUND a fault after ${runs:-?} runs (exit $rc): $(ls "$artifacts" | head -1); see $log"
        status=1
    fi
done
exit $status
