#!/usr/bin/env bash
# Times tagstamp rewriting a ~1 GB FLV file in place against the floor of any safe in-place
# rewrite (cp to a temporary file, then mv over the original) and against flvmeta -U, with
# warm and cold page cache, and reports peak memory.
# Usage: bench/tagstamp.sh [RUNS]   (default 3 runs of each, alternating)
set -euo pipefail
runs=${1:-3}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/bench-tagstamp"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEXO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target tagstamp -j2 >/dev/null
tool="$build/tools/tagstamp/tagstamp"
have_flvmeta=1
command -v flvmeta >/dev/null || { have_flvmeta=0; echo "flvmeta not installed: skipped"; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tagstamp-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# flv1 at a very high bit rate (noise keeps the frames large) with mp3, then five copies joined.
echo "making the test file..."
ffmpeg -v error -y -f lavfi -i testsrc2=size=1280x720:rate=25 -f lavfi -i sine=sample_rate=44100 \
    -vf noise=alls=20:allf=t -t 10 -c:v flv1 -q:v 2 -g 50 -c:a libmp3lame -b:a 128k clip.flv
for _ in 1 2 3 4 5; do echo "file 'clip.flv'"; done >list.txt
ffmpeg -v error -y -f concat -safe 0 -i list.txt -c copy in.flv
rm -f clip.flv list.txt
size=$(stat -c %s in.flv)
echo "file: $((size / 1048576)) MiB"

can_drop=1
sync
if ! (echo 3 >/proc/sys/vm/drop_caches) 2>/dev/null; then
    can_drop=0
    echo "cold cache: not measured (cannot write /proc/sys/vm/drop_caches here)"
fi

timer=()
[ -x /usr/bin/time ] && timer=(/usr/bin/time -f "%e %M" -o "$work/.time")

# Runs one command; appends "seconds peak_kb" to the file named after its label.
measure() {
    local label=$1 cold=$2
    shift 2
    sync
    if [ "$cold" = 1 ]; then echo 3 >/proc/sys/vm/drop_caches; fi
    if [ ${#timer[@]} -gt 0 ]; then
        "${timer[@]}" "$@"
        cat "$work/.time" >>"$work/.$label"
    else
        local start end
        start=$(date +%s.%N)
        "$@"
        end=$(date +%s.%N)
        echo "$(echo "$end - $start" | bc) 0" >>"$work/.$label"
    fi
}

copy_floor() { cp in.flv in.flv.tmp && mv in.flv.tmp in.flv; }
export -f copy_floor

modes=(warm)
[ $can_drop = 1 ] && modes+=(cold)
for mode in "${modes[@]}"; do
    cold=0
    [ "$mode" = cold ] && cold=1
    # One untimed round so that the warm runs start from the same state.
    [ $cold = 0 ] && "$tool" in.flv in.flv
    for ((i = 0; i < runs; i++)); do
        measure "cpmv-$mode" $cold bash -c copy_floor
        measure "tagstamp-$mode" $cold "$tool" in.flv in.flv
        [ $have_flvmeta = 1 ] && measure "flvmeta-$mode" $cold flvmeta -U in.flv
    done
done

# Median seconds and the largest peak of one label.
median() { sort -n "$work/.$1" | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'; }
peak() { awk 'BEGIN { m = 0 } { if ($2 > m) m = $2 } END { print m }' "$work/.$1"; }

printf "\n%-6s %-10s %9s %9s %12s\n" cache command median_s vs_cp+mv peak_rss_kb
for mode in "${modes[@]}"; do
    floor=$(median "cpmv-$mode")
    for cmd in cpmv tagstamp flvmeta; do
        [ -f "$work/.$cmd-$mode" ] || continue
        t=$(median "$cmd-$mode")
        printf "%-6s %-10s %9.2f %9.2f %12s\n" "$mode" "$cmd" "$t" \
            "$(echo "$t / $floor" | bc -l)" "$(peak "$cmd-$mode")"
    done
    if [ -f "$work/.flvmeta-$mode" ]; then
        printf "%-6s tagstamp / flvmeta: %.2f\n" "$mode" \
            "$(echo "$(median "tagstamp-$mode") / $(median "flvmeta-$mode")" | bc -l)"
    fi
done
echo "(goal: tagstamp at most 1.20x cp+mv and below flvmeta)"
