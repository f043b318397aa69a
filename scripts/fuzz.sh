#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while on a copy of
# its seed corpus; fails when any target finds an input that breaks it.
# Skipped without clang. VORLAN_FUZZ_SECONDS sets the time per target (20).
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang++ >/dev/null; then
    echo "fuzz: no clang++, skipped"
    exit 0
fi

build=${VORLAN_FUZZ_BUILD:-build-fuzz}
seconds=${VORLAN_FUZZ_SECONDS:-20}
targets=(record datagram formation regedit settings wave)

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DVORLAN_FUZZ=ON -DVORLAN_TESTS=OFF -DVORLAN_BENCHMARKS=OFF
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# A run works on a copy, so new inputs stay out of the repository; what breaks
# a target is kept in $build/fuzz-findings/<target>.
failed=()
for target in "${targets[@]}"; do
    corpus="$build/fuzz-corpus/$target"
    findings="$build/fuzz-findings/$target"
    rm -rf "$corpus" && mkdir -p "$corpus" "$findings"
    cp tests/fuzz/corpus/"$target"/* "$corpus"/
    echo "fuzz: $target for ${seconds} s"
    if ! "$build/tests/bin/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$findings/" "$corpus" 2>"$build/fuzz-$target.log"; then
        tail -n 60 "$build/fuzz-$target.log"
        failed+=("$target")
    fi
    grep -E '^stat::number_of_executed_units' "$build/fuzz-$target.log" || true
done

if [ ${#failed[@]} -ne 0 ]; then
    echo "fuzz: broken by an input: ${failed[*]} (see $build/fuzz-findings)"
    exit 1
fi
