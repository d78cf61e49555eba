#!/usr/bin/env bash
# The longest gap in the main window's event loop while a real job converts a
# clip (engine, injector, result), then while FILES such clips dropped
# together convert several at once, read from a 10 ms timer's lateness. The
# goal is 50 ms or less.
# Usage: bench/ui_gaps.sh [SECONDS_OF_CLIP [FILES]]   (default 20 s, 4 files)
set -euo pipefail
seconds=${1:-20}
files=${2:-4}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/bench"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEXO_BUILD_TESTS=OFF \
    -DVEXO_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target vexo-ui-gaps -j2 >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/ui-gaps-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
ffmpeg -v error -y -f lavfi -i "testsrc2=size=640x480:rate=25:duration=$seconds" -f lavfi \
    -i "sine=frequency=440:duration=$seconds" -c:v mpeg4 -q:v 3 -c:a mp2 -shortest "$work/in.avi"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
HOME="$work" TMPDIR="$work" QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} LC_ALL=C.UTF-8 \
    "$build/bench/ui_gaps/vexo-ui-gaps" "$work/in.avi" "$work/out.flv"
several=()
for i in $(seq 1 "$files"); do
    cp "$work/in.avi" "$work/in$i.avi"
    several+=("$work/in$i.avi")
done
HOME="$work" TMPDIR="$work" QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} LC_ALL=C.UTF-8 \
    "$build/bench/ui_gaps/vexo-ui-gaps" --several "${several[@]}"
