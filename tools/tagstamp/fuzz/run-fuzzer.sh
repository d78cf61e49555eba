#!/usr/bin/env bash
# Builds the tagstamp reader fuzzer with clang's libFuzzer and runs it over a seed corpus of
# tiny FLV files made by ffmpeg. Inputs that crash are copied to tests/tagstamp/regressions/.
# Usage: run-fuzzer.sh [SECONDS]   (default 300)
set -euo pipefail
seconds=${1:-300}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
out="$root/build/fuzz-tagstamp"
regressions="$root/tests/tagstamp/regressions"
build="$root/build/fuzz"

command -v clang++ >/dev/null || { echo "run-fuzzer.sh: clang++ is not installed" >&2; exit 1; }
# The clang build that the tests also make: every source with coverage and the sanitizers.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DVEXO_LIBFUZZER=ON >/dev/null
cmake --build "$build" --target tagstamp_fuzzer
fuzzer="$build/tools/tagstamp/tagstamp_fuzzer"
mkdir -p "$out/seeds" "$out/corpus" "$out/artifacts"

# Seeds: each kind of stream the reader knows, as small as ffmpeg makes them.
seed() {
    local name=$1; shift
    [ -s "$out/seeds/$name.flv" ] ||
        ffmpeg -v error -y "$@" -t 0.3 "$out/seeds/$name.flv"
}
seed flv1_mp3 -f lavfi -i testsrc2=size=32x24:rate=10 -f lavfi -i sine=sample_rate=11025 \
    -c:v flv1 -g 2 -c:a libmp3lame -b:a 8k
seed h264_aac -f lavfi -i testsrc2=size=34x18:rate=10 -f lavfi -i sine=sample_rate=8000 \
    -c:v libx264 -profile:v high -bf 1 -g 2 -c:a aac -b:a 8k
seed h264_444 -f lavfi -i testsrc2=size=18x18:rate=10 -c:v libx264 -profile:v high444 \
    -pix_fmt yuv444p -x264-params interlaced=1
seed screen -f lavfi -i testsrc2=size=16x16:rate=5 -c:v flashsv
seed audio -f lavfi -i sine=sample_rate=11025 -c:a libmp3lame -b:a 8k
cp -n "$regressions"/* "$root/tests/tagstamp/corpus"/* "$out/seeds/" 2>/dev/null || true
rm -f "$out/seeds/README.md"

status=0
(cd "$out" && "$fuzzer" -max_total_time="$seconds" -max_len=16384 -timeout=10 \
    -rss_limit_mb=1024 -artifact_prefix="$out/artifacts/" -print_final_stats=1 \
    corpus seeds) || status=$?

shopt -s nullglob
for crash in "$out"/artifacts/crash-* "$out"/artifacts/leak-* "$out"/artifacts/timeout-* \
             "$out"/artifacts/oom-*; do
    cp "$crash" "$regressions/"
    echo "run-fuzzer.sh: kept $(basename "$crash") in tests/tagstamp/regressions/"
done
exit $status
