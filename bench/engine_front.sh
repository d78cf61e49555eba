#!/usr/bin/env bash
# Wall time of conversions through the engine front against the same conversions run directly
# with ffmpeg and the translated options. Builds its own Release tree, alternates the two, and
# prints the ratio front/direct for each job (goal: at most 1.02), and the encoding speed of the
# two web types at 720p. The machine's load is printed before and after: a busy machine makes
# both sides slower and the ratio noisier.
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
# 10 s of 720p, as a camera or phone gives it, for the web types.
hd=$work/hd.mp4
ffmpeg -v error -nostdin -f lavfi -i testsrc2=s=1280x720:r=30:d=10 -f lavfi -i sine=f=440:r=48000:d=10 \
    -ac 2 -c:v libx264 -preset veryfast -crf 18 -pix_fmt yuv420p -c:a aac "$hd"

load() { cut -d' ' -f1-3 /proc/loadavg; }
echo "load average (1, 5, 15 min) before: $(load) on $(nproc) cores"

now() { date +%s%N; }
seconds() { bc -l <<<"$1/1000000000"; }

# job NAME INPUT SECONDS_OF_VIDEO RUNS EXT CLASSIC... -- TODAY...
# The classic options are what the window's settings give; the others are what the front turns
# them into, run directly.
job() {
    local name=$1 input=$2 length=$3 count=$4 ext=$5
    shift 5
    local classic=() today=()
    while [[ $1 != -- ]]; do classic+=("$1"); shift; done
    shift
    today=("$@")
    local front_total=0 direct_total=0 i start front_ns direct_ns
    for ((i = 1; i <= count; i++)); do
        rm -f "$work/front.$ext" "$work/direct.$ext"
        start=$(now)
        "$front" -i "$input" "${classic[@]}" "$work/front.$ext" >/dev/null 2>&1
        front_ns=$(($(now) - start))
        start=$(now)
        ffmpeg -nostdin -y -i "$input" "${today[@]}" "$work/direct.$ext" >/dev/null 2>&1
        direct_ns=$(($(now) - start))
        front_total=$((front_total + front_ns))
        direct_total=$((direct_total + direct_ns))
        printf '%s run %d: front %.3f s, direct %.3f s\n' "$name" "$i" "$(seconds "$front_ns")" \
            "$(seconds "$direct_ns")"
    done
    printf '%s: front/direct wall-time ratio over %d runs: %.3f (goal: at most 1.02); ' "$name" \
        "$count" "$(bc -l <<<"$front_total/$direct_total")"
    printf 'through the front %.2f s a run, %.2fx real time\n' \
        "$(bc -l <<<"$front_total/$count/1000000000")" \
        "$(bc -l <<<"$length*$count*1000000000/$front_total")"
}

# The program's start settings.
job flv "$clip" 20 "$runs" flv -s 320x240 -r 30 -b 250 -hq -deinterlace -ab 64 -ar 22050 -ac 1 -- \
    -vf yadif,scale=320:240,setsar=1 -r 30 -fps_mode cfr -b:v 250k -mbd bits -b:a 64k -ar 22050 -ac 1
# The two web presets with the start's other settings.
job h264-720p "$hd" 10 "$runs" mp4 -s 1280x720 -b 3000 -hq -deinterlace -vcodec h264 \
    -movflags +faststart -ab 128 -ar 44100 -ac 2 -- \
    -vf yadif,scale=1280:720,setsar=1 -b:v 3000k -mbd bits -vcodec libx264 -pix_fmt yuv420p \
    -movflags +faststart -b:a 128k -ar 44100 -ac 2
job vp9-720p "$hd" 10 "$vp9_runs" webm -s 1280x720 -b 1024 -hq -deinterlace -vcodec vp9 -ab 128 \
    -ar 48000 -ac 2 -- \
    -vf yadif,scale=1280:720,setsar=1 -b:v 1024k -mbd bits -vcodec libvpx-vp9 -pix_fmt yuv420p \
    -deadline good -cpu-used 5 -row-mt 1 -b:a 128k -ar 48000 -ac 2

echo "load average (1, 5, 15 min) after: $(load)"
