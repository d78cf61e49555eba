#!/usr/bin/env bash
# The fault matrix: runs the engine front and tagstamp the way a hostile world would (stray
# names, read-only files, links, FIFOs, signals at awkward moments, a killed process, a full
# disk) and counts what must stay at zero: user files changed or lost, processes left behind,
# temporary files left behind.
#
# Usage: bench/faults.sh [BUILD_DIR [CASE...]]   (default: builds its own tree in build/faults,
# and tries every case)
#
# Adding a case: write a function case_NAME that works in "$dir" (a fresh folder of its own),
# marks the user's files that must not change with `keep FILE` (before it acts), plants
# temporary files that belong to a live run with `planted NAME`, and says `skip REASON` when
# the case cannot be tried here. Then add NAME to the list `cases` below.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD

if [ $# -ge 1 ]; then
    build=$1
    shift
else
    build=build/faults
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEXO_BUILD_TESTS=OFF >/dev/null
    cmake --build "$build" --target vexo-ffmpeg tagstamp -j2 >/dev/null
fi
front=$root/$build/tools/vexo-ffmpeg/vexo-ffmpeg
tagstamp=$root/$build/tools/tagstamp/tagstamp
[ -x "$front" ] && [ -x "$tagstamp" ] || { echo "faults.sh: no front or tagstamp in $build" >&2; exit 2; }

work=$(mktemp -d /tmp/vexo-faults.XXXXXX)
mounts=()
cleanup() {
    local point
    for point in "${mounts[@]}"; do umount -l "$point" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
export XDG_CACHE_HOME=$work/cache

# Inputs shared by the cases.
ffmpeg -v error -nostdin -f lavfi -i testsrc2=s=320x240:r=25:d=2 -f lavfi -i sine=d=2 \
    -ac 2 -c:v mpeg4 -c:a pcm_s16le "$work/clip.avi"
ffmpeg -v error -nostdin -f lavfi -i testsrc2=s=160x120:r=25:d=10 -c:v mpeg4 "$work/long.avi"
ffmpeg -v error -nostdin -i "$work/clip.avi" -c:v flv1 -c:a libmp3lame -ar 44100 "$work/clip.flv"
clip=$work/clip.avi

# ---- helpers for the cases -------------------------------------------------------------------

kept_files=()
planted_names=()
skipped=""
keep() { kept_files+=("$1|$(sha256sum "$1" | cut -d' ' -f1)"); }
planted() { planted_names+=("$1"); }
skip() { skipped=$1; }

# Runs a command in the background; its process id is in $! afterwards.
start() {
    "$@" </dev/null >/dev/null 2>&1 &
    disown "$!" # no job report when a case kills it
}

# Waits until process $1 has a child named $2 whose arguments hold $3; prints its id.
child_of() {
    local parent=$1 name=$2 word=$3 pid i
    for ((i = 0; i < 2000; i++)); do
        for pid in $(pgrep -P "$parent" -x "$name" 2>/dev/null); do
            if tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q -- " $word "; then
                echo "$pid"
                return 0
            fi
        done
        sleep 0.01
    done
    return 1
}

# Waits up to $2 seconds for our child $1 to end, and reaps it quietly.
ended() {
    local i state
    for ((i = 0; i < $2 * 20; i++)); do
        state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)
        if [ -z "$state" ] || [ "$state" = Z ]; then
            wait "$1" 2>/dev/null
            return 0
        fi
        sleep 0.05
    done
    return 1
}

# An FLV of about $2 MB: the tags of $1 over and over, with times running on.
big_flv() {
    python3 - "$1" "$2" "$3" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
want = int(sys.argv[2]) << 20
tags, at = [], 13
while at + 11 <= len(data):
    size = int.from_bytes(data[at + 1:at + 4], 'big')
    if data[at] != 18 and at + 11 + size + 4 <= len(data):
        tags.append(bytearray(data[at:at + 11 + size]))
    at += 11 + size + 4
out = bytearray(data[:13])
shift = last = 0
while len(out) < want:
    for tag in tags:
        last = (int.from_bytes(tag[4:7], 'big') | tag[7] << 24) + shift
        tag = bytearray(tag)
        tag[4:7] = (last & 0xFFFFFF).to_bytes(3, 'big')
        tag[7] = last >> 24
        out += tag + len(tag).to_bytes(4, 'big')
    shift = last + 40
open(sys.argv[3], 'wb').write(out)
PY
}

# The processes whose working folder is $1.
working_in() {
    local entry
    for entry in /proc/[0-9]*; do
        [ "$(readlink "$entry/cwd" 2>/dev/null)" = "$1" ] && echo "${entry#/proc/}"
    done
}

small_tmpfs() {
    mkdir -p "$1"
    mount -t tmpfs -o "size=$2" tmpfs "$1" 2>/dev/null || return 1
    mounts+=("$1")
}

# A FUSE view (bindfs) of folder $1 at $2; unmounted by fuse_unmount before the case ends, so
# that its process is not counted as left behind.
fuse_mount() {
    command -v bindfs >/dev/null && [ -w /dev/fuse ] || return 1
    mkdir -p "$1" "$2"
    bindfs "$1" "$2" 2>/dev/null || return 1
    mounts+=("$2")
}
fuse_unmount() { fusermount -u "$1" 2>/dev/null || umount -l "$1" 2>/dev/null; }

# ---- the engine front --------------------------------------------------------------------------

case_front_stray_word_after_bit_rate() {
    echo precious >"$dir/victim.mp3"
    keep "$dir/victim.mp3"
    "$front" -i "$clip" -b 300 "$dir/victim.mp3" "$dir/out.flv" </dev/null >/dev/null 2>&1
}

case_front_stray_word_after_format() {
    echo notes >"$dir/notes.txt"
    keep "$dir/notes.txt"
    "$front" -i "$clip" -f flv "$dir/notes.txt" "$dir/out.flv" </dev/null >/dev/null 2>&1
}

case_front_stray_word_with_yes_for_the_output() {
    echo precious >"$dir/victim.mp3"
    keep "$dir/victim.mp3"
    "$front" -y -i "$clip" -b 300 "$dir/victim.mp3" "$dir/out.flv" </dev/null >/dev/null 2>&1
}

case_front_read_only_output() {
    echo precious >"$dir/out.flv"
    chmod 0444 "$dir/out.flv"
    chown 12345:12345 "$dir/out.flv" 2>/dev/null
    keep "$dir/out.flv"
    echo y | "$front" -i "$clip" -t 0.5 "$dir/out.flv" >/dev/null 2>&1
}

case_front_symbolic_link_output() {
    echo precious >"$dir/real.flv"
    ln -s real.flv "$dir/link.flv"
    echo y | "$front" -i "$clip" -t 0.5 "$dir/link.flv" >/dev/null 2>&1
    [ -L "$dir/link.flv" ] || echo "the link became a file" >>"$dir/.changed"
}

case_front_hard_link_output() {
    echo precious >"$dir/a.flv"
    ln "$dir/a.flv" "$dir/b.flv"
    echo y | "$front" -i "$clip" -t 0.5 "$dir/a.flv" >/dev/null 2>&1
    [ "$(stat -c %i "$dir/a.flv")" = "$(stat -c %i "$dir/b.flv")" ] ||
        echo "the hard link split" >>"$dir/.changed"
}

# A FIFO that nobody writes: ffmpeg waits on it (it is not probed) until the front is stopped.
case_front_fifo_input_then_sigterm() {
    mkfifo "$dir/in.avi"
    start "$front" -i "$dir/in.avi" -b 250 "$dir/out.mpg"
    local pid=$!
    child_of "$pid" ffmpeg -progress >/dev/null
    kill -TERM "$pid"
    ended "$pid" 5
}

# A FIFO with its writer: the conversion reads all of it (a probe would have taken the start).
case_front_fifo_input_with_writer() {
    mkfifo "$dir/in.avi"
    cat "$clip" >"$dir/in.avi" &
    local writer=$!
    timeout 60 "$front" -i "$dir/in.avi" -b 250 "$dir/out.mpg" </dev/null >/dev/null 2>&1 ||
        echo "the conversion from a FIFO failed" >>"$dir/.changed"
    ended "$writer" 5 || kill "$writer" 2>/dev/null
}

case_front_fifo_output_with_reader() {
    mkfifo "$dir/out.fifo"
    cat "$dir/out.fifo" >"$dir/out.flv" &
    local reader=$!
    timeout 60 "$front" -i "$clip" -t 1 -f flv "$dir/out.fifo" </dev/null >/dev/null 2>&1
    ended "$reader" 5 || kill "$reader" 2>/dev/null
    [ -p "$dir/out.fifo" ] || echo "the FIFO was replaced" >>"$dir/.changed"
    [ "$(head -c 3 "$dir/out.flv")" = FLV ] || echo "nothing came through the FIFO" >>"$dir/.changed"
}

# A FIFO that nobody reads: the front waits for a reader until it is stopped.
case_front_fifo_output_without_reader_then_sigterm() {
    mkfifo "$dir/out.fifo"
    start "$front" -i "$clip" -f flv "$dir/out.fifo"
    local pid=$!
    sleep 0.5
    kill -TERM "$pid"
    ended "$pid" 5
    [ -p "$dir/out.fifo" ] || echo "the FIFO was replaced" >>"$dir/.changed"
}

# Standard input to standard output through real pipes; run in the case's folder, so that a
# process left behind is found by its working folder.
case_front_pipe_in_pipe_out() {
    (cd "$dir" && cat "$clip" | timeout 60 "$front" -i - -f flv - 2>/dev/null | cat >out.flv)
    [ "$(head -c 3 "$dir/out.flv")" = FLV ] || echo "no FLV came out of the pipe" >>"$dir/.changed"
}

case_front_dev_stdin_to_dev_stdout() {
    (cd "$dir" && timeout 60 "$front" -i /dev/stdin -f flv /dev/stdout <"$clip" >out.flv 2>/dev/null)
    [ "$(head -c 3 "$dir/out.flv")" = FLV ] || echo "no FLV came out" >>"$dir/.changed"
}

# With the input on standard input, no answer to the overwrite question can be read.
case_front_existing_output_with_input_on_stdin() {
    echo precious >"$dir/out.flv"
    keep "$dir/out.flv"
    cat "$clip" | timeout 60 "$front" -i - "$dir/out.flv" >/dev/null 2>&1
}

# Outputs that would be written as several files are refused before anything is encoded.
case_front_picture_sequence() {
    echo precious >"$dir/img001.jpg"
    keep "$dir/img001.jpg"
    "$front" -i "$clip" -f image2 "$dir/img%03d.jpg" </dev/null >/dev/null 2>&1
    [ "$(find "$dir" -name '*.jpg' | wc -l)" = 1 ] || echo "pictures were written" >>"$dir/.changed"
}

case_front_playlist() {
    "$front" -i "$clip" "$dir/list.m3u8" </dev/null >/dev/null 2>&1
    [ -z "$(ls "$dir")" ] || echo "a playlist or its segments were written" >>"$dir/.changed"
}

stop_mid_conversion() {
    echo precious >"$dir/out.flv"
    keep "$dir/out.flv"
    start "$front" -i "$work/long.avi" -y -vf realtime "$dir/out.flv"
    local pid=$!
    child_of "$pid" ffmpeg -progress >/dev/null
    sleep 0.3
    kill "-$1" "$pid" 2>/dev/null
    ended "$pid" 5
}

case_front_sigterm_mid_conversion() { stop_mid_conversion TERM; }
case_front_sigint_mid_conversion() { stop_mid_conversion INT; }
case_front_sighup_mid_conversion() { stop_mid_conversion HUP; }

# What a killed front leaves carries its process id; the next run in the folder removes it,
# and leaves alone what belongs to a run still going.
case_front_sigkill_then_next_run() {
    stop_mid_conversion KILL
    mkdir "$dir/.vexo-$$-abcdef"
    planted ".vexo-$$-abcdef"
    "$front" -i "$clip" -t 0.3 "$dir/next.flv" </dev/null >/dev/null 2>&1
}

case_front_full_disk() {
    small_tmpfs "$dir/small" 1m || { skip "cannot mount a tmpfs here"; return; }
    echo precious >"$dir/small/out.avi"
    keep "$dir/small/out.avi"
    echo y | "$front" -i "$clip" -vcodec rawvideo -an "$dir/small/out.avi" >/dev/null 2>&1
}

case_front_full_disk_hard_link() {
    small_tmpfs "$dir/small" 1m || { skip "cannot mount a tmpfs here"; return; }
    ffmpeg -v error -nostdin -f lavfi -i sine=r=44100:d=10 "$dir/sound.wav"
    head -c 102400 /dev/zero >"$dir/small/out.wav"
    ln "$dir/small/out.wav" "$dir/small/other.wav"
    keep "$dir/small/out.wav"
    echo y | "$front" -i "$dir/sound.wav" -t 7 -ar 44100 -ac 1 "$dir/small/out.wav" >/dev/null 2>&1
}

case_front_long_name() {
    "$front" -i "$clip" -t 0.3 "$dir/$(printf 'n%.0s' $(seq 251)).flv" </dev/null >/dev/null 2>&1
}

# The input is its own output through a hard link: a re-encoding of itself must not replace it.
case_front_input_is_output_by_hard_link() {
    cp "$work/clip.flv" "$dir/in.flv"
    ln "$dir/in.flv" "$dir/out.flv"
    keep "$dir/in.flv"
    "$front" -i "$dir/in.flv" -y "$dir/out.flv" </dev/null >/dev/null 2>&1
}

# A FUSE drive refuses the exclusive rename that puts a new output in place.
case_front_new_output_on_fuse() {
    fuse_mount "$dir/source" "$dir/fuse" || { skip "cannot mount a FUSE drive (bindfs) here"; return; }
    "$front" -i "$clip" -t 0.3 "$dir/fuse/out.flv" </dev/null >/dev/null 2>&1
    fuse_unmount "$dir/fuse"
    [ -s "$dir/source/out.flv" ] || echo "the conversion was thrown away" >>"$dir/.changed"
}

# ---- tagstamp ----------------------------------------------------------------------------------

case_tagstamp_truncated_input() {
    head -c 30000 "$work/clip.flv" >"$dir/cut.flv"
    keep "$dir/cut.flv"
    "$tagstamp" "$dir/cut.flv" "$dir/cut.flv" >/dev/null 2>&1
}

case_tagstamp_read_only() {
    cp "$work/clip.flv" "$dir/ro.flv"
    chmod 0444 "$dir/ro.flv"
    keep "$dir/ro.flv"
    "$tagstamp" "$dir/ro.flv" "$dir/ro.flv" >/dev/null 2>&1
}

case_tagstamp_hard_link() {
    cp "$work/clip.flv" "$dir/a.flv"
    ln "$dir/a.flv" "$dir/b.flv"
    "$tagstamp" "$dir/a.flv" "$dir/a.flv" >/dev/null 2>&1
    [ "$(stat -c %i "$dir/a.flv")" = "$(stat -c %i "$dir/b.flv")" ] ||
        echo "the hard link split" >>"$dir/.changed"
}

case_tagstamp_long_name() {
    local name
    name=$dir/$(printf 'n%.0s' $(seq 250)).flv
    cp "$work/clip.flv" "$name"
    "$tagstamp" "$name" "$name" >/dev/null 2>&1 || echo "failed on a long name" >>"$dir/.changed"
}

case_tagstamp_full_disk() {
    small_tmpfs "$dir/small" 2m || { skip "cannot mount a tmpfs here"; return; }
    # Room for the file once, not twice.
    big_flv "$work/clip.flv" 1 "$dir/small/big.flv"
    head -c 700000 /dev/zero >"$dir/small/filler" 2>/dev/null
    keep "$dir/small/big.flv"
    "$tagstamp" "$dir/small/big.flv" "$dir/small/big.flv" >/dev/null 2>&1
}

# Killed as soon as it has its new file open; the old file must stay whole unless the run had
# already finished by then.
case_tagstamp_sigkill_mid_write() {
    big_flv "$work/clip.flv" 60 "$dir/big.flv"
    local before status
    before=$(sha256sum "$dir/big.flv" | cut -d' ' -f1)
    status=$(python3 - "$tagstamp" "$dir" <<'PY'
import os, signal, subprocess, sys
tool, folder = sys.argv[1], sys.argv[2]
big = os.path.join(folder, 'big.flv')
child = subprocess.Popen([tool, big, big], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
fds = '/proc/%d/fd' % child.pid
while child.poll() is None:
    try:
        targets = [os.readlink(os.path.join(fds, fd)) for fd in os.listdir(fds)]
    except OSError:
        continue
    if any(t.startswith(folder + '/') and t != big for t in targets):
        child.send_signal(signal.SIGKILL)
        break
print(child.wait())
PY
)
    if [ "$status" != 0 ] && [ "$(sha256sum "$dir/big.flv" | cut -d' ' -f1)" != "$before" ]; then
        echo "the killed run changed the file" >>"$dir/.changed"
    fi
    [ "$status" = -9 ] || echo "tagstamp_sigkill_mid_write: finished before it was caught" >&2
}

case_tagstamp_leftovers_of_dead_runs() {
    cp "$work/clip.flv" "$dir/c.flv"
    sh -c 'exit 0' &
    local dead=$!
    wait "$dead"
    echo junk >"$dir/.tagstamp-$dead-a1b2c3"
    echo busy >"$dir/.tagstamp-$$-a1b2c3"
    planted ".tagstamp-$$-a1b2c3"
    "$tagstamp" "$dir/c.flv" "$dir/c.flv" >/dev/null 2>&1
}

case_tagstamp_on_fuse() {
    fuse_mount "$dir/source" "$dir/fuse" || { skip "cannot mount a FUSE drive (bindfs) here"; return; }
    cp "$work/clip.flv" "$dir/source/c.flv"
    "$tagstamp" "$dir/fuse/c.flv" "$dir/fuse/c.flv" >/dev/null 2>&1 ||
        echo "failed on a FUSE drive" >>"$dir/.changed"
    fuse_unmount "$dir/fuse"
}

# A writer appends a tag every 20 ms (time enough for a run to finish in between) while tagstamp
# runs over the file five times: every byte it wrote must be in the file at the end.
case_tagstamp_while_another_writes() {
    cp "$work/clip.flv" "$dir/a.flv"
    python3 - "$tagstamp" "$dir/a.flv" >>"$dir/.changed" <<'PY'
import os, subprocess, sys, threading, time
tool, path = sys.argv[1], sys.argv[2]
data = open(path, 'rb').read()
at, tag = 13, None
while at + 11 <= len(data):
    size = int.from_bytes(data[at + 1:at + 4], 'big')
    if data[at] == 9:
        tag = bytearray(data[at:at + 11 + size + 4])
        last = int.from_bytes(tag[4:7], 'big')
    at += 11 + size + 4
appended, done = [0], threading.Event()
def write():
    with open(path, 'ab', buffering=0) as out:
        time_ms = last
        while not done.is_set():
            time_ms += 40
            tag[4:7] = time_ms.to_bytes(3, 'big')
            out.write(tag)
            appended[0] += len(tag)
            time.sleep(0.02)
writer = threading.Thread(target=write)
writer.start()
time.sleep(0.05)
for _ in range(5):
    subprocess.run([tool, path, path], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
done.set()
writer.join()
lost = len(data) + appended[0] - os.path.getsize(path)
if lost:
    print("the writer's bytes were lost: %d" % lost)
PY
}

cases=(
    front_stray_word_after_bit_rate
    front_stray_word_after_format
    front_stray_word_with_yes_for_the_output
    front_read_only_output
    front_symbolic_link_output
    front_hard_link_output
    front_fifo_input_then_sigterm
    front_fifo_input_with_writer
    front_fifo_output_with_reader
    front_fifo_output_without_reader_then_sigterm
    front_pipe_in_pipe_out
    front_dev_stdin_to_dev_stdout
    front_existing_output_with_input_on_stdin
    front_picture_sequence
    front_playlist
    front_sigterm_mid_conversion
    front_sigint_mid_conversion
    front_sighup_mid_conversion
    front_sigkill_then_next_run
    front_full_disk
    front_full_disk_hard_link
    front_long_name
    front_input_is_output_by_hard_link
    front_new_output_on_fuse
    tagstamp_truncated_input
    tagstamp_read_only
    tagstamp_hard_link
    tagstamp_long_name
    tagstamp_full_disk
    tagstamp_sigkill_mid_write
    tagstamp_leftovers_of_dead_runs
    tagstamp_on_fuse
    tagstamp_while_another_writes
)

[ $# -gt 0 ] && cases=("$@")

# ---- the matrix --------------------------------------------------------------------------------

tried=0
changed_total=0
processes_total=0
temps_total=0
for name in "${cases[@]}"; do
    dir=$work/$name
    mkdir -p "$dir"
    kept_files=()
    planted_names=()
    skipped=""
    "case_$name"
    if [ -n "$skipped" ]; then
        printf '%-46s skipped: %s\n' "$name" "$skipped"
        continue
    fi
    tried=$((tried + 1))
    sleep 0.2 # a child that dies with its parent gets a moment to go

    changed=0
    for entry in "${kept_files[@]}"; do
        file=${entry%|*}
        if [ ! -e "$file" ] || [ "$(sha256sum "$file" | cut -d' ' -f1)" != "${entry#*|}" ]; then
            changed=$((changed + 1))
        fi
    done
    if [ -f "$dir/.changed" ]; then
        changed=$((changed + $(wc -l <"$dir/.changed")))
        rm -f "$dir/.changed"
    fi

    # Any process still running with this case's folder in its arguments or as its working
    # folder.
    left=0
    for pid in $( { pgrep -f -- "$dir"; working_in "$dir"; } 2>/dev/null | sort -u); do
        [ "$pid" = "$$" ] && continue
        state=$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)
        [ -z "$state" ] || [ "$state" = Z ] && continue
        left=$((left + 1))
        kill -KILL "$pid" 2>/dev/null
    done

    temps=0
    while IFS= read -r -d '' entry; do
        base=$(basename "$entry")
        printf '%s\n' "${planted_names[@]}" | grep -qxF -- "$base" && continue
        temps=$((temps + 1))
    done < <(find "$dir" -mindepth 1 -name '.*' \( -name '*vexo-*' -o -name '*tagstamp-*' \) -print0 \
        2>/dev/null)

    printf '%-46s changed or lost %d, processes left %d, temp files left %d\n' \
        "$name" "$changed" "$left" "$temps"
    changed_total=$((changed_total + changed))
    processes_total=$((processes_total + left))
    temps_total=$((temps_total + temps))
done

echo
echo "cases tried: $tried"
echo "user files changed or lost: $changed_total"
echo "processes left: $processes_total"
echo "temp files left: $temps_total"
[ $((changed_total + processes_total + temps_total)) -eq 0 ]
