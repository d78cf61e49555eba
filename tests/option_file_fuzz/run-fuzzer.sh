#!/usr/bin/env bash
# Builds the option-file fuzzer with clang's libFuzzer (and ASan, UBSan) and
# runs it over the seeds. Inputs that crash are copied to regressions/.
# Usage: run-fuzzer.sh [SECONDS]   (default 600)
set -euo pipefail
seconds=${1:-600}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out="$root/build/fuzz-option-file"
src="$root/src"

command -v clang++ >/dev/null || { echo "run-fuzzer.sh: clang++ is not installed" >&2; exit 1; }
mkdir -p "$out/corpus" "$out/artifacts"

# Only the code under test is instrumented; Qt comes as it is installed.
read -r -a qt <<<"$(pkg-config --cflags --libs Qt6Core)"
clang++ -std=c++20 -g -O1 -fPIC -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined \
    -fno-sanitize-recover=undefined -I"$src" -o "$out/option_file_fuzzer" \
    "$src"/core/settings/option_file.cpp "$src"/core/settings/settings.cpp \
    "$src"/core/settings/panel_rules.cpp "$src"/core/output/output_names.cpp \
    "$src"/core/platform/bounded_file.cpp "$src"/core/platform/durable_file.cpp \
    "$here"/fuzz_option_file.cpp "${qt[@]}"

status=0
(cd "$out" && ./option_file_fuzzer -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    -rss_limit_mb=2048 -artifact_prefix="$out/artifacts/" -print_final_stats=1 \
    -dict="$here/ini.dict" corpus "$here/seeds" "$here/regressions") || status=$?

shopt -s nullglob
for crash in "$out"/artifacts/crash-* "$out"/artifacts/leak-* "$out"/artifacts/timeout-* \
             "$out"/artifacts/oom-*; do
    cp "$crash" "$here/regressions/"
    echo "run-fuzzer.sh: kept $(basename "$crash") in tests/option_file_fuzz/regressions/"
done
exit $status
