#!/usr/bin/env bash
# Builds the engine front's option fuzzer with clang's libFuzzer and runs it over the seed
# corpus in tests/engine_front/fuzz/seeds. Inputs that crash are copied to
# tests/engine_front/fuzz/crashes/, which the tests replay.
# Usage: run-fuzzer.sh [SECONDS]   (default 300)
set -euo pipefail
seconds=${1:-300}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
out="$root/build/fuzz-engine-front"
seeds="$root/tests/engine_front/fuzz/seeds"
crashes="$root/tests/engine_front/fuzz/crashes"
build="$root/build/fuzz"

command -v clang++ >/dev/null || { echo "run-fuzzer.sh: clang++ is not installed" >&2; exit 1; }
# The clang build that the tests also make: every source with coverage and the sanitizers.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DVEXO_LIBFUZZER=ON >/dev/null
cmake --build "$build" --target front_options_fuzzer
fuzzer="$build/tools/vexo-ffmpeg/front_options_fuzzer"
mkdir -p "$out/corpus" "$out/artifacts"

status=0
(cd "$out" && "$fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    -rss_limit_mb=1024 -artifact_prefix="$out/artifacts/" -print_final_stats=1 \
    corpus "$seeds") || status=$?

shopt -s nullglob
for crash in "$out"/artifacts/crash-* "$out"/artifacts/leak-* "$out"/artifacts/timeout-* \
             "$out"/artifacts/oom-*; do
    cp "$crash" "$crashes/"
    echo "run-fuzzer.sh: kept $(basename "$crash") in tests/engine_front/fuzz/crashes/"
done
exit $status
