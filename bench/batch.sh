#!/usr/bin/env bash
# Wall time of 20 short clips converted by "vexo --convert" against the same 20 converted
# directly with ffmpeg and the options the engine front translates the settings into. Builds
# its own Release tree (or uses the program named in VEXO), alternates the two, and prints the
# ratio batch/direct (goal: at most 1.05).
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
batch_total=0
direct_total=0
for ((i = 1; i <= runs; i++)); do
    rm -f "$work"/batch/* "$work"/direct/*
    start=$(now)
    HOME=$work/home "$VEXO" --convert --quiet --options "$work/settings.ini" \
        --output-dir "$work/batch" "$work"/clips/*.avi
    batch_ns=$(($(now) - start))
    start=$(now)
    for clip in "$work"/clips/*.avi; do
        name=$(basename "$clip" .avi)
        ffmpeg -nostdin -y -i "$clip" "${today[@]}" "$work/direct/$name.flv" >/dev/null 2>&1
    done
    direct_ns=$(($(now) - start))
    [[ $(ls "$work/batch" | wc -l) == 20 && $(ls "$work/direct" | wc -l) == 20 ]]
    batch_total=$((batch_total + batch_ns))
    direct_total=$((direct_total + direct_ns))
    printf 'run %d: batch %.3f s, direct %.3f s\n' "$i" "$(bc -l <<<"$batch_ns/1000000000")" \
        "$(bc -l <<<"$direct_ns/1000000000")"
done
printf 'batch/direct wall-time ratio over %d runs of 20 clips: %.3f (goal: at most 1.05)\n' \
    "$runs" "$(bc -l <<<"$batch_total/$direct_total")"
