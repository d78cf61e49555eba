#!/usr/bin/env bash
# Wall time of 20 short clips converted by "vexo --convert" against the same 20 converted
# directly with ffmpeg, one after the other, with the options the engine front translates the
# settings into. Builds its own Release tree (or uses the program named in VEXO), alternates the
# runs, and prints the ratios batch/direct loop:
#   --jobs 1              goal: at most 1.05 (what the batch adds per file)
#   the default --jobs    goal: at most 0.65 (files side by side on every core)
#   the default + 1       and a plain loop of ffmpeg side by side as many times as the default,
#                         which show whether the default fills the cores.
# The load average before and after is printed with them: other work on the machine skews them.
# Usage: bench/batch.sh [runs]   (default 3 runs of each)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
build=build/bench-batch

if [[ -z "${VEXO:-}" ]]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEXO_BUILD_TESTS=OFF >/dev/null
    cmake --build "$build" --target vexo -j2 >/dev/null
    VEXO=$PWD/$build/src/vexo
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/clips" "$work/batch" "$work/direct" "$work/home"
# 20 clips of 4 s, 640x480 with stereo sound: short, so that what the batch adds per file shows.
for i in $(seq -w 1 20); do
    ffmpeg -v error -nostdin -f lavfi -i "testsrc2=s=640x480:r=25:d=4" \
        -f lavfi -i "sine=f=$((200 + 10#$i * 20)):r=44100:d=4" \
        -ac 2 -c:v mpeg4 -q:v 4 -c:a pcm_s16le "$work/clips/clip$i.avi"
done

# The start settings with "MetaData" off: the direct run has no injector to compare with.
cat >"$work/settings.ini" <<'INI'
[Vexo]
Preset=Youtube
CheckVideo=1
CheckBoxHQ=1
CheckBoxDE=1
CheckBoxMD=0
VideoSize=320x240
VideoFramerate=30
VideoBitrate=250
EditStartOffset=0
EditDuration=
ccolor=000000
ComboAspect=4:3
CheckAudio=1
AudioBitrate=64
AudioSampling=22050
AudioChannel=1 (mono)
EditVolume=256
french=0
INI
# What the front turns those settings into.
today=(-vf yadif,scale=320:240,setsar=1 -r 30 -fps_mode cfr -b:v 250k -mbd bits -b:a 64k -ar 22050 -ac 1)

now() { date +%s%N; }
cores=$(nproc)
default_jobs=$("$VEXO" --help | sed -n 's/.*processor core, \([0-9]*\) here.*/\1/p')
[[ -n $default_jobs ]]
more_jobs=$((default_jobs + 1))
today_words="${today[*]}"
batch() {
    HOME=$work/home "$VEXO" --convert --quiet --jobs "$1" --options "$work/settings.ini" \
        --output-dir "$work/batch" "$work"/clips/*.avi
    [[ $(ls "$work/batch" | wc -l) == 20 ]]
    rm -f "$work"/batch/*
}
direct_loop() {
    for clip in "$work"/clips/*.avi; do
        name=$(basename "$clip" .avi)
        ffmpeg -nostdin -y -i "$clip" "${today[@]}" "$work/direct/$name.flv" >/dev/null 2>&1
    done
    [[ $(ls "$work/direct" | wc -l) == 20 ]]
    rm -f "$work"/direct/*
}
direct_side_by_side() {
    printf '%s\0' "$work"/clips/*.avi | xargs -0 -P "$default_jobs" -I{} sh -c \
        'ffmpeg -nostdin -y -i "$1" $2 "$3/direct/$(basename "$1" .avi).flv" >/dev/null 2>&1' \
        sh {} "$today_words" "$work"
    [[ $(ls "$work/direct" | wc -l) == 20 ]]
    rm -f "$work"/direct/*
}
timed() {
    local start=$(now)
    "$@"
    echo $(($(now) - start))
}

declare -A total=([direct]=0 [one]=0 [default]=0 [more]=0 [side]=0)
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
# One run of each first, untimed: the engine's version is read and kept, files are cached.
batch 1 >/dev/null
for ((i = 1; i <= runs; i++)); do
    t_direct=$(timed direct_loop)
    t_one=$(timed batch 1)
    t_default=$(timed batch "$default_jobs")
    t_more=$(timed batch "$more_jobs")
    t_side=$(timed direct_side_by_side)
    total[direct]=$((total[direct] + t_direct))
    total[one]=$((total[one] + t_one))
    total[default]=$((total[default] + t_default))
    total[more]=$((total[more] + t_more))
    total[side]=$((total[side] + t_side))
    printf 'run %d: direct loop %.2f s, --jobs 1 %.2f s, --jobs %d %.2f s, --jobs %d %.2f s, ' \
        "$i" "$(bc -l <<<"$t_direct/10^9")" "$(bc -l <<<"$t_one/10^9")" "$default_jobs" \
        "$(bc -l <<<"$t_default/10^9")" "$more_jobs" "$(bc -l <<<"$t_more/10^9")"
    printf 'direct %d side by side %.2f s\n' "$default_jobs" "$(bc -l <<<"$t_side/10^9")"
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
ratio() { bc -l <<<"${total[$1]}/${total[direct]}"; }
printf '%d cores, load average %s before and %s after; %d runs of 20 clips\n' "$cores" \
    "$load_before" "$load_after" "$runs"
printf 'batch --jobs 1 / direct loop:                %.3f (goal: at most 1.05)\n' "$(ratio one)"
printf 'batch default (--jobs %d) / direct loop:      %.3f (goal: at most 0.65)\n' \
    "$default_jobs" "$(ratio default)"
printf 'batch --jobs %d / direct loop:                %.3f\n' "$more_jobs" "$(ratio more)"
printf 'direct, %d side by side / direct loop:        %.3f\n' "$default_jobs" "$(ratio side)"
