#!/usr/bin/env bash
# Window cases of the fault matrix: the real program and the real window (offscreen, through its
# QtTest drivers) under signals, a killed parent, stale and missing temporary folders, full disks,
# FIFOs, devices, huge, UTF-16 and empty option files, names that are no text, inputs cut short,
# several files at once and a failing injector. One function a case; each
# runs in a scratch folder of its own (its TMPDIR and HOME), then the folder is searched for what
# was left. Prints: cases tried, user files changed or lost, processes left, temp files left
# (the last three must be 0), and the cases that failed.
# Usage: bench/faults_window.sh [BUILD_DIR]   (default build/dev, built with its tests)
# Sourced (FAULTS_WINDOW_SOURCED=1), it only defines the functions, for bench/faults.sh.
set -uo pipefail

faults_window_setup() {
    FW_BUILD=$(cd "${1:-build/dev}" && pwd)
    FW_WORK=$(mktemp -d)
    FW_CASES=0 FW_CHANGED=0 FW_PROCS=0 FW_TEMPS=0
    FW_FAILED=()
}

# The user's files of a case: their names and checksums, to compare before and after.
fw_user_files() { (cd "$1/home" && find . -type f ! -path './.cache/*' ! -path './.config/*' \
    -exec sha256sum {} + 2>/dev/null | sort); }

# Runs one case: fw_case NAME FUNCTION. The function gets the scratch folder and returns non-zero
# on a wrong outcome.
fw_case() {
    local name=$1 fn=$2 dir="$FW_WORK/$1"
    mkdir -p "$dir/home" "$dir/tmp" "$dir/runtime"
    chmod 700 "$dir/runtime"
    FW_CASES=$((FW_CASES + 1))
    "$fn" "$dir" setup
    local before; before=$(fw_user_files "$dir")
    if ! (cd "$dir/home" && HOME="$dir/home" TMPDIR="$dir/tmp" XDG_RUNTIME_DIR="$dir/runtime" \
            QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy LC_ALL=C.UTF-8 \
            "$fn" "$dir" run) >"$dir/log" 2>&1; then
        FW_FAILED+=("$name")
    fi
    sleep 0.5
    local after; after=$(fw_user_files "$dir")
    # What the case itself expects to change is listed in $dir/expected (one file a line).
    local changed; changed=$(diff <(echo "$before") <(echo "$after") | grep -c '^[<>]' || true)
    [ -f "$dir/expected" ] && changed=$((changed - $(wc -l <"$dir/expected")))
    [ "$changed" -lt 0 ] && changed=0
    local procs; procs=$(pgrep -f -- "$dir" | grep -vx "$$" | wc -l)
    local temps; temps=$(find "$dir/tmp" -mindepth 1 | wc -l)
    FW_CHANGED=$((FW_CHANGED + changed)) FW_PROCS=$((FW_PROCS + procs)) FW_TEMPS=$((FW_TEMPS + temps))
    if [ "$changed$procs$temps" != 000 ]; then
        FW_FAILED+=("$name (changed $changed, processes $procs, temp $temps)")
        pkill -KILL -f -- "$dir" 2>/dev/null
    fi
}

# Waits until process $1 catches SIGTERM, SIGHUP and SIGINT (its handlers are in place).
fw_wait_handlers() {
    local i mask
    for i in $(seq 1 200); do
        mask=$(sed -n 's/^SigCgt:\s*//p' "/proc/$1/status" 2>/dev/null)
        [ -n "$mask" ] && (( (0x$mask & 0x4003) == 0x4003 )) && return 0
        sleep 0.05
    done
    return 1
}

# An idle window ends cleanly (exit 0) within 3 s of the signal.
fw_idle_signal() {
    local dir=$1 step=$2 sig=$3
    [ "$step" = run ] || return 0
    "$FW_BUILD/src/vexo" & local pid=$!
    fw_wait_handlers "$pid" || return 1
    kill "-$sig" "$pid"
    local i
    for i in $(seq 1 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
        echo "still running 3 s after SIG$sig"
        kill -KILL "$pid"
        wait "$pid"
        return 1
    fi
    wait "$pid"
}
fault_window_sigterm_idle() { fw_idle_signal "$1" "$2" TERM; }
fault_window_sighup_idle() { fw_idle_signal "$1" "$2" HUP; }
fault_window_sigint_idle() { fw_idle_signal "$1" "$2" INT; }

# A run killed outright left its private folder; the next start removes it.
fault_window_stale_temp_folder() {
    local dir=$1
    if [ "$2" = setup ]; then
        sh -c 'exit 0' & local dead=$!
        wait "$dead"
        mkdir -m 700 "$dir/tmp/vexo-$dead-Qw3rty"
        printf x >"$dir/tmp/vexo-$dead-Qw3rty/ffmpeg"
        printf x >"$dir/tmp/vexo-$dead-Qw3rty/.ffmpeg.part"
        return 0
    fi
    fw_idle_signal "$dir" run TERM
}

# A job's tools end with the program when it is killed outright (SIGKILL).
fault_window_sigkill_children() {
    [ "$2" = run ] || return 0
    "$FW_BUILD/tests/safety/child_lifetime_test" childEndsWhenTheProgramIsKilled
}

# SIGTERM, SIGHUP and SIGINT during a running conversion: nothing of the job is left.
fw_job_signal() {
    [ "$2" = run ] || return 0
    "$FW_BUILD/tests/safety/job_signal_test" "signalDuringJobLeavesNothing:$3"
}
fault_window_sigterm_job() { fw_job_signal "$1" "$2" SIGTERM; }
fault_window_sighup_job() { fw_job_signal "$1" "$2" SIGHUP; }
fault_window_sigint_job() { fw_job_signal "$1" "$2" SIGINT; }

# SIGTERM while the About box plays its music: SDL leaves the signal to the program.
fault_window_about_music_sigterm() {
    [ "$2" = run ] || return 0
    "$FW_BUILD/tests/safety/program_signals_test" soundOutputLeavesSignalsAlone
}

# A TMPDIR naming a missing folder: nothing lands in the working folder.
fault_window_missing_tmpdir() {
    [ "$2" = run ] || return 0
    "$FW_BUILD/tests/safety/window_faults_test" helpDocumentsNeverGoToTheWorkingFolder &&
        "$FW_BUILD/tests/safety/temp_folders_test" privateFolderCarriesOwnerAndAvoidsWorkingFolder
}

# Option files: a FIFO, a link to /dev/zero, a 300 MB file, UTF-16, a full disk (tmpfs, root).
fault_window_option_file_not_regular() {
    [ "$2" = run ] || return 0
    "$FW_BUILD/tests/safety/window_faults_test" loadingWhatIsNoOptionFileSaysSoAndChangesNothing
}
fault_window_option_file_utf16() {
    [ "$2" = run ] || return 0
    "$FW_BUILD/tests/safety/window_faults_test" loadsUtf16OptionFile
}
fault_window_option_file_full_disk() {
    [ "$2" = run ] || return 0
    "$FW_BUILD/tests/safety/window_faults_test" saveOnFullDiskSaysSoAndKeepsOldFile &&
        "$FW_BUILD/tests/safety/file_limits_test" fullDiskKeepsTheOldFile
}
fault_window_option_file_cut_short() {
    [ "$2" = run ] || return 0
    "$FW_BUILD/tests/option_files/option_files_format_test" failedWriteNamesFileAndKeepsOldOne
}

# A read-only option file is refused, also for root.
fault_window_option_file_read_only() {
    [ "$2" = run ] || return 0
    "$FW_BUILD/tests/option_files/option_files_format_test" \
        "failedWriteNamesFileAndKeepsOldOne:read-only"
}

# The batch: an input that is its own output through a hard link is refused; a killed batch's
# private folder goes with the next batch.
fault_window_batch_input_is_output_by_hard_link() {
    [ "$2" = run ] || return 0
    "$FW_BUILD/tests/batch/batch_cli_test" refusesAnOutputThatIsItsInputByAHardLink
}
fault_window_batch_stale_temp_folder() {
    [ "$2" = run ] || return 0
    "$FW_BUILD/tests/batch/batch_cli_test" removesWhatAKilledRunLeft
}

# The injector fails on what the engine wrote: the video is kept and the window says the
# metadata could not be added.
fault_window_injector_failure() {
    [ "$2" = run ] || return 0
    "$FW_BUILD/tests/safety/window_faults_test" injectorFailureKeepsTheVideoAndSaysSo
}

# Option files that set nothing (no known key, UTF-16 without a mark read as such, a NUL byte)
# change no field and say so; in the batch they are refused.
fault_window_option_file_without_settings() {
    [ "$2" = run ] || return 0
    "$FW_BUILD/tests/option_files/option_files_window_test" fileWithoutSettingsChangesNothing &&
        "$FW_BUILD/tests/option_files/option_files_format_test" refusesAFileThatSetsNothing
}

# A file whose name is no UTF-8 text: named as such when dropped, chosen in the desktop's file
# dialog or given to the batch, never taken as a missing file.
fault_window_name_not_text() {
    [ "$2" = run ] || return 0
    "$FW_BUILD/tests/app/app_main_window_test" namesADroppedFileWhoseNameIsNoText \
        namesABrowsedFileWhoseNameIsNoText &&
        "$FW_BUILD/tests/batch/batch_cli_test" refusesANameThatIsNoText
}

# The input cut short while it is converted: the job ends with a warning, not plain success.
fault_window_input_cut_during_job() {
    [ "$2" = run ] || return 0
    "$FW_BUILD/tests/job/encoding_job_test" warnsOfAShortenedOutput
}

# The window closed while several dropped files convert: the finished outputs stay, nothing
# half-written or running is left.
fault_window_close_during_several_files() {
    [ "$2" = run ] || return 0
    "$FW_BUILD/tests/desktop/several_files_window_test" closingTheWindowStopsTheRun
}

faults_window_all() {
    local fn
    for fn in $(declare -F | awk '{print $3}' | grep '^fault_window_'); do
        fw_case "${fn#fault_window_}" "$fn"
    done
}

faults_window_report() {
    echo "window cases tried:           $FW_CASES"
    echo "user files changed or lost:   $FW_CHANGED"
    echo "processes left:               $FW_PROCS"
    echo "temp files left:              $FW_TEMPS"
    if [ ${#FW_FAILED[@]} -gt 0 ]; then
        printf 'failed: %s\n' "${FW_FAILED[@]}"
        echo "logs in $FW_WORK"
        return 1
    fi
    rm -rf "$FW_WORK"
}

if [ -z "${FAULTS_WINDOW_SOURCED:-}" ]; then
    cd "$(dirname "$0")/.." || exit 1
    faults_window_setup "${1:-build/dev}"
    faults_window_all
    faults_window_report
fi
