#!/usr/bin/env bash
# Start-up of the program under Xvfb: milliseconds from launch to the first
# visible main window, and resident memory 1.5 s later; the median of RUNS
# runs. When the Debian packages qwinff and winff are installed, each run
# also starts those two front ends, alternating with ours, and the ratios
# are printed.
# Usage: bench/startup.sh [RUNS] [DISPLAY_NUMBER]   (default 7 runs, display 91)
set -euo pipefail
runs=${1:-7}
display=${2:-91}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/bench"
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool is needed"; exit 1; }
done

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEXO_BUILD_TESTS=OFF -DVEXO_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target vexo -j2 >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/startup-bench-XXXXXX")
export HOME="$work/home" TMPDIR="$work/tmp" DISPLAY=":$display" SDL_AUDIODRIVER=dummy LC_ALL=C.UTF-8
mkdir -p "$HOME" "$TMPDIR"
Xvfb "$DISPLAY" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
sleep 1

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# One start: prints "<ms to first visible window> <resident KiB 1.5 s later>".
measure() {
    local start pid win="" ms rss
    start=$(now_ms)
    "$@" >/dev/null 2>&1 &
    pid=$!
    # A window that has not come after 30 s counts as a failed start (-1).
    while [ $(($(now_ms) - start)) -lt 30000 ]; do
        win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1) || true
        [ -n "$win" ] && break
        sleep 0.005
    done
    ms=$(($(now_ms) - start))
    [ -n "$win" ] || ms=-1
    sleep 1.5
    # The program and any child it started (a front end's helper).
    rss=0
    for p in $pid $(pgrep -P "$pid" || true); do
        rss=$((rss + $(awk '/^VmRSS:/ {print $2}' "/proc/$p/status" 2>/dev/null || echo 0)))
    done
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "$ms $rss"
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

names=(vexo)
commands=("$build/src/vexo")
for other in qwinff winff; do
    if command -v "$other" >/dev/null; then
        names+=("$other")
        commands+=("$(command -v "$other")")
    else
        echo "$other not installed: not compared"
    fi
done

declare -A times rss
for ((run = 1; run <= runs; run++)); do
    for i in "${!names[@]}"; do
        read -r ms kib < <(measure "${commands[$i]}")
        times[${names[$i]}]+="$ms "
        rss[${names[$i]}]+="$kib "
    done
done

declare -A mt mr
for name in "${names[@]}"; do
    mt[$name]=$(tr ' ' '\n' <<<"${times[$name]}" | grep . | median)
    mr[$name]=$(tr ' ' '\n' <<<"${rss[$name]}" | grep . | median)
    printf '%-8s first window %6s ms   resident %8s KiB   (median of %d)\n' \
        "$name" "${mt[$name]}" "${mr[$name]}" "$runs"
done
for name in "${names[@]:1}"; do
    awk -v a="${mt[vexo]}" -v b="${mt[$name]}" -v c="${mr[vexo]}" -v d="${mr[$name]}" -v n="$name" \
        'BEGIN {printf "vexo / %s: start-up %.2fx, memory %.2fx\n", n, a / b, c / d}'
done
