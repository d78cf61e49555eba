#!/usr/bin/env bash
# Wall time of conversions through the engine front against the same conversions run directly
# with ffmpeg and the translated options. Builds its own Release tree, alternates the two, and
# prints for each job the ratio front/direct (goal: at most 1.02), with the CPU-time ratio and
# the median of the runs' ratios, which a busy machine disturbs less. The jobs: the start
# settings to FLV, then the two web presets (h264 and vp9) on a 720p clip, with their encoding
# speed. Then the front's fixed cost: the FLV job on a part that takes ffmpeg almost no time,
# in milliseconds. The machine's load is printed before and after.
# Usage: bench/engine_front.sh [runs] [vp9 runs]   (default 7 runs of each job, 3 of vp9)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
vp9_runs=${2:-3}
build=build/bench-engine

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEXO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target vexo-ffmpeg -j2 >/dev/null
front=$PWD/$build/tools/vexo-ffmpeg/vexo-ffmpeg

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# 20 s of 640x480 video with stereo sound: long enough that start-up costs show as they are.
clip=$work/clip.avi
ffmpeg -v error -nostdin -f lavfi -i testsrc2=s=640x480:r=25:d=20 -f lavfi -i sine=f=440:r=44100:d=20 \
    -ac 2 -c:v mpeg4 -q:v 4 -c:a pcm_s16le "$clip"
# 10 s of 720p, as a camera or a phone gives it, for the web types.
hd=$work/hd.mp4
ffmpeg -v error -nostdin -f lavfi -i testsrc2=s=1280x720:r=30:d=10 -f lavfi -i sine=f=440:r=48000:d=10 \
    -ac 2 -c:v libx264 -preset veryfast -crf 18 -pix_fmt yuv420p -c:a aac "$hd"

# Each job: the window's option string, and what the front turns it into.
flv_classic=(-s 320x240 -r 30 -b 250 -hq -deinterlace -ab 64 -ar 22050 -ac 1)
flv_today=(-vf yadif,scale=320:240,setsar=1 -r 30 -fps_mode cfr -b:v 250k -mbd bits -b:a 64k -ar 22050
    -ac 1)
h264_classic=(-s 1280x720 -b 3000 -hq -deinterlace -vcodec h264 -movflags +faststart -ab 128 -ar 44100
    -ac 2)
h264_today=(-vf yadif,scale=1280:720,setsar=1 -b:v 3000k -mbd bits -vcodec libx264 -pix_fmt yuv420p
    -movflags +faststart -b:a 128k -ar 44100 -ac 2)
vp9_classic=(-s 1280x720 -b 1024 -hq -deinterlace -vcodec vp9 -ab 128 -ar 48000 -ac 2)
vp9_today=(-vf yadif,scale=1280:720,setsar=1 -b:v 1024k -mbd bits -vcodec libvpx-vp9 -pix_fmt yuv420p
    -deadline good -cpu-used 5 -row-mt 1 -b:a 128k -ar 48000 -ac 2)

# Prints "wall user+system" in seconds of the command, its children included.
timed() {
    local TIMEFORMAT='%R %U %S' line
    line=$({ time "$@" >/dev/null 2>&1; } 2>&1)
    awk '{ printf "%s %.3f\n", $1, $2 + $3 }' <<<"$line"
}

# compare JOB INPUT EXT COUNT [EXTRA OPTIONS...]: runs the job's two forms COUNT times,
# alternating, with the extra options on both; prints one line per run, and leaves
# "front_wall front_cpu direct_wall direct_cpu" lines in $work/times.
compare() {
    local job=$1 input=$2 ext=$3 count=$4 i f d
    shift 4
    local -n classic="${job}_classic" today="${job}_today"
    : >"$work/times"
    for ((i = 1; i <= count; i++)); do
        rm -f "$work/front.$ext" "$work/direct.$ext"
        f=$(timed "$front" -i "$input" "${classic[@]}" "$@" "$work/front.$ext")
        d=$(timed ffmpeg -nostdin -y -i "$input" "${today[@]}" "$@" "$work/direct.$ext")
        echo "$f $d" >>"$work/times"
        read -r fw fc dw dc <<<"$f $d"
        printf '%s run %d: front %.3f s (cpu %.3f), direct %.3f s (cpu %.3f)\n' "$job" "$i" "$fw" \
            "$fc" "$dw" "$dc"
    done
}

# The median of the numbers on standard input, one a line.
median() {
    sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# report JOB SECONDS_OF_VIDEO: the ratios of the runs just made, and the speed through the front.
report() {
    local totals
    totals=$(awk '{ fw += $1; fc += $2; dw += $3; dc += $4 } END { print fw / dw, fc / dc }' \
        "$work/times")
    printf '%s: front/direct wall-time ratio over %d runs: %.3f (goal: at most 1.02)\n' "$1" \
        "$(wc -l <"$work/times")" "${totals% *}"
    printf "%s: median of the runs' wall-time ratios: %.3f; CPU-time ratio: %.3f\n" "$1" \
        "$(awk '{ print $1 / $3 }' "$work/times" | median)" "${totals#* }"
    printf '%s: through the front, a median %.2f s a run for %d s of video, %.2fx real time\n' "$1" \
        "$(awk '{ print $1 }' "$work/times" | median)" "$2" \
        "$(awk -v s="$2" '{ print s / $1 }' "$work/times" | median)"
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
# The front asks each ffmpeg its version once and keeps the answer: not part of a conversion.
"$front" -i "$clip" -t 0.1 -y "$work/warm.flv" </dev/null >/dev/null 2>&1

compare flv "$clip" flv "$runs"
report flv 20
compare h264 "$hd" mp4 "$runs"
report h264 10
compare vp9 "$hd" webm "$vp9_runs"
report vp9 10

echo "fixed cost, on a 0.04 s job:"
compare flv "$clip" flv "$runs" -t 0.04
printf 'front minus direct, median: %.1f ms wall, %.1f ms cpu\n' \
    "$(awk '{ print ($1 - $3) * 1000 }' "$work/times" | median)" \
    "$(awk '{ print ($2 - $4) * 1000 }' "$work/times" | median)"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
