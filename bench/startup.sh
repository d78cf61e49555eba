#!/usr/bin/env bash
# Start-up of the program under Xvfb: milliseconds from launch to the first
# visible main window, and resident memory 1.5 s later; the median of RUNS
# runs. When the Debian packages qwinff and winff are installed, each run
# also starts those two front ends, alternating with ours, and the ratios
# are printed. Our program also times its own steps (VEXO_STARTUP_TIMES):
# their medians follow (wall milliseconds since main(), processor
# milliseconds the process used since it was started), and
# each run checks that the window came up without the audio libraries, which
# only the About box loads. The load average is printed before and after.
# With BASELINE set to another build's program (an earlier commit's), that
# one is started in turn too, to show what a change gained.
# Usage: [BASELINE=PROGRAM] bench/startup.sh [RUNS] [DISPLAY_NUMBER]
#        (default 7 runs, display 91)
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

# One start: prints "<ms to first visible window> <resident KiB 1.5 s later>
# <audio libraries mapped then>". With STEPS_FILE set, the program's step
# times go there.
measure() {
    local start pid win="" ms rss audio
    start=$(now_ms)
    if [ -n "${STEPS_FILE:-}" ]; then
        VEXO_STARTUP_TIMES=$(date +%s%N) "$@" >/dev/null 2>"$STEPS_FILE" &
    else
        "$@" >/dev/null 2>&1 &
    fi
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
    audio=$(grep -cE 'libSDL2|libopenmpt' "/proc/$pid/maps" 2>/dev/null || true)
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "$ms $rss ${audio:-0}"
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

names=(vexo)
commands=("$build/src/vexo")
if [ -n "${BASELINE:-}" ]; then
    names+=(baseline)
    commands+=("$BASELINE")
fi
for other in qwinff winff; do
    if command -v "$other" >/dev/null; then
        names+=("$other")
        commands+=("$(command -v "$other")")
    else
        echo "$other not installed: not compared"
    fi
done

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
declare -A times rss
audio_runs=0
for ((run = 1; run <= runs; run++)); do
    for i in "${!names[@]}"; do
        if [ "${names[$i]}" = vexo ]; then
            read -r ms kib audio < <(STEPS_FILE="$work/steps.$run" measure "${commands[$i]}")
            [ "$audio" -eq 0 ] || audio_runs=$((audio_runs + 1))
        else
            read -r ms kib audio < <(measure "${commands[$i]}")
        fi
        times[${names[$i]}]+="$ms "
        rss[${names[$i]}]+="$kib "
    done
done
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"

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

# The program's own steps: the median of each, over the runs.
echo "vexo's steps, median ms: wall since main(), the step's wall and processor time"
awk 'function delta(field) { gsub(/[(+)]/, "", field); return field }
     /^startup: before main/ { before[n_b++] = $4 }
     /^startup: / && !/before main/ {
         step = $2; for (i = 3; $(i + 1) != "ms"; i++) step = step " " $i
         if (!(step in seen)) { seen[step] = 1; order[n_s++] = step }
         n = count[step]++
         wall[step, n] = $i; stepWall[step, n] = delta($(i + 2)); stepCpu[step, n] = delta($(i + 6))
     }
     function median(arr, key, n,    v, i, j, t) {
         for (i = 0; i < n; i++) v[i] = arr[key, i] + 0
         for (i = 0; i < n; i++) for (j = i + 1; j < n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
         return (n % 2) ? v[(n - 1) / 2] : (v[n / 2 - 1] + v[n / 2]) / 2
     }
     END {
         if (n_b) { for (i = 0; i < n_b; i++) b["x", i] = before[i]; printf "  %-22s %7s %7.1f\n", "before main", "", median(b, "x", n_b) }
         for (s = 0; s < n_s; s++) {
             k = order[s]; n = count[k]
             printf "  %-22s %7.1f %7.1f %7.1f\n", k, median(wall, k, n), median(stepWall, k, n), median(stepCpu, k, n)
         }
     }' "$work"/steps.*
[ "$audio_runs" -eq 0 ] && echo "no run mapped SDL or libopenmpt before the About box" \
    || echo "WARNING: $audio_runs run(s) mapped SDL or libopenmpt at start"
