#!/usr/bin/env bash
# Builds with the address and undefined-behaviour sanitizers and runs every test; builds the
# program as the README does (Release) and runs the whole-program tests on it too, since their
# timing differs there. Warnings are errors in both builds, so none lands.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${VORLAN_TEST_BUILD:-build-test}
release=${VORLAN_RELEASE_BUILD:-build-release}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORLAN_SANITIZE=ON -DVORLAN_BENCHMARKS=OFF \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build "$build"
cmake -S . -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORLAN_BENCHMARKS=OFF \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build "$release"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Both runs, whatever the first one's outcome; the script fails when either does.
failed=()
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300 || failed+=("$build")
ctest --test-dir "$release" --output-on-failure -j "$(nproc)" --timeout 300 -L e2e || failed+=("$release (e2e)")
if [ ${#failed[@]} -ne 0 ]; then
    echo "test: failures in ${failed[*]}"
    exit 1
fi
