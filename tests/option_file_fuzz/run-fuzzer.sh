#!/usr/bin/env bash
# Builds the option-file fuzzer with clang's libFuzzer (and ASan, UBSan) and
# runs it over the seeds. Inputs that crash are copied to regressions/.
# Usage: run-fuzzer.sh [SECONDS]   (default 600)
set -euo pipefail
seconds=${1:-600}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out="$root/build/fuzz-option-file"
build="$root/build/fuzz"

command -v clang++ >/dev/null || { echo "run-fuzzer.sh: clang++ is not installed" >&2; exit 1; }
# The clang build that the tests also make: every source with coverage and the sanitizers.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DVEXO_LIBFUZZER=ON >/dev/null
cmake --build "$build" --target option_file_fuzzer
fuzzer="$build/tests/option_file_fuzz/option_file_fuzzer"
mkdir -p "$out/corpus" "$out/artifacts"

status=0
(cd "$out" && "$fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    -rss_limit_mb=2048 -artifact_prefix="$out/artifacts/" -print_final_stats=1 \
    -dict="$here/ini.dict" corpus "$here/seeds" "$here/regressions") || status=$?

shopt -s nullglob
for crash in "$out"/artifacts/crash-* "$out"/artifacts/leak-* "$out"/artifacts/timeout-* \
             "$out"/artifacts/oom-*; do
    cp "$crash" "$here/regressions/"
    echo "run-fuzzer.sh: kept $(basename "$crash") in tests/option_file_fuzz/regressions/"
done
exit $status
