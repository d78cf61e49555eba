#!/usr/bin/env bash
# Wall time of a conversion through the engine front against the same conversion run directly
# with ffmpeg and the translated options. Builds its own Release tree, alternates the two, and
# prints the ratio front/direct (goal: at most 1.02), with the CPU-time ratio and the median of
# the runs' ratios, which a busy machine disturbs less. Then the front's fixed cost: the same
# on a job that takes ffmpeg almost no time, in milliseconds.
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

# Prints "wall user+system" in seconds of the command, its children included.
timed() {
    local TIMEFORMAT='%R %U %S' line
    line=$({ time "$@" >/dev/null 2>&1; } 2>&1)
    awk '{ printf "%s %.3f\n", $1, $2 + $3 }' <<<"$line"
}

# Runs both $runs times, alternating, with the extra options "$@" on both; prints one line per
# run, and leaves "front_wall front_cpu direct_wall direct_cpu" lines in $work/times.
compare() {
    : >"$work/times"
    local i f d
    for ((i = 1; i <= runs; i++)); do
        rm -f "$work/front.flv" "$work/direct.flv"
        f=$(timed "$front" -i "$clip" "${classic[@]}" "$@" "$work/front.flv")
        d=$(timed ffmpeg -nostdin -y -i "$clip" "${today[@]}" "$@" "$work/direct.flv")
        echo "$f $d" >>"$work/times"
        read -r fw fc dw dc <<<"$f $d"
        printf 'run %d: front %.3f s (cpu %.3f), direct %.3f s (cpu %.3f)\n' "$i" "$fw" "$fc" "$dw" "$dc"
    done
}

# The median of the numbers on standard input, one a line.
median() {
    sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
# The front asks each ffmpeg its version once and keeps the answer: not part of a conversion.
"$front" -i "$clip" -t 0.1 -y "$work/warm.flv" </dev/null >/dev/null 2>&1

compare
totals=$(awk '{ fw += $1; fc += $2; dw += $3; dc += $4 } END { print fw / dw, fc / dc }' "$work/times")
printf 'front/direct wall-time ratio over %d runs: %.3f (goal: at most 1.02)\n' "$runs" "${totals% *}"
printf "median of the runs' wall-time ratios: %.3f\n" \
    "$(awk '{ print $1 / $3 }' "$work/times" | median)"
printf 'front/direct CPU-time ratio: %.3f\n' "${totals#* }"

echo "fixed cost, on a 0.04 s job:"
compare -t 0.04
printf 'front minus direct, median: %.1f ms wall, %.1f ms cpu\n' \
    "$(awk '{ print ($1 - $3) * 1000 }' "$work/times" | median)" \
    "$(awk '{ print ($2 - $4) * 1000 }' "$work/times" | median)"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
