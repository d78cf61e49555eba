#!/usr/bin/env bash
# Wall time of a conversion through the engine front against the same conversion run directly
# with ffmpeg and the translated options. Builds its own Release tree, alternates the two, and
# prints the ratio front/direct (goal: at most 1.02).
# Usage: bench/engine_front.sh [runs]   (default 7 runs of each)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
build=build/bench-engine

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEXO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target vexo-ffmpeg -j2 >/dev/null
front=$PWD/$build/tools/vexo-ffmpeg/vexo-ffmpeg

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
clip=$work/clip.avi
# 20 s of 640x480 video with stereo sound: long enough that start-up costs show as they are.
ffmpeg -v error -nostdin -f lavfi -i testsrc2=s=640x480:r=25:d=20 -f lavfi -i sine=f=440:r=44100:d=20 \
    -ac 2 -c:v mpeg4 -q:v 4 -c:a pcm_s16le "$clip"

# The program's start settings, and what the front turns them into.
classic=(-s 320x240 -r 30 -b 250 -hq -deinterlace -ab 64 -ar 22050 -ac 1)
today=(-vf yadif,scale=320:240,setsar=1 -r 30 -fps_mode cfr -b:v 250k -mbd bits -b:a 64k -ar 22050 -ac 1)

now() { date +%s%N; }
front_total=0
direct_total=0
for ((i = 1; i <= runs; i++)); do
    rm -f "$work/front.flv" "$work/direct.flv"
    start=$(now)
    "$front" -i "$clip" "${classic[@]}" "$work/front.flv" >/dev/null 2>&1
    front_ns=$(($(now) - start))
    start=$(now)
    ffmpeg -nostdin -y -i "$clip" "${today[@]}" "$work/direct.flv" >/dev/null 2>&1
    direct_ns=$(($(now) - start))
    front_total=$((front_total + front_ns))
    direct_total=$((direct_total + direct_ns))
    printf 'run %d: front %.3f s, direct %.3f s\n' "$i" "$(bc -l <<<"$front_ns/1000000000")" \
        "$(bc -l <<<"$direct_ns/1000000000")"
done
printf 'front/direct wall-time ratio over %d runs: %.3f (goal: at most 1.02)\n' "$runs" \
    "$(bc -l <<<"$front_total/$direct_total")"
