#!/usr/bin/env bash
# Proves the set-up from nothing: makes a fresh minbase chroot of a Debian suite, clones this
# repository into it and runs ./test.sh there; then builds the .deb, installs it with apt into a
# second fresh chroot (so that only the package's declared dependencies are there) and checks
# that the installed program and tools start.
#
#   scripts/test-on-debian.sh [--no-tests] [--no-deb] [--keep] SUITE      (as root; not for CI)
#
# The chroot holds the commit checked out here (uncommitted changes are not in it). The Debian
# mirror is the one apt uses on this machine (override with MIRROR=...). Logs and a summary go to
# build/debian-SUITE/. Each chroot runs in a private mount namespace, so its /proc, /dev and /sys
# mounts vanish with it and never touch the host's.
set -euo pipefail

usage() {
    echo "usage: $0 [--no-tests] [--no-deb] [--keep] SUITE" >&2
    exit 2
}

run_tests=1
run_deb=1
keep=0
suite=""
for arg in "$@"; do
    case "$arg" in
    --no-tests) run_tests=0 ;;
    --no-deb) run_deb=0 ;;
    --keep) keep=1 ;;
    -*) usage ;;
    *) [ -z "$suite" ] || usage; suite=$arg ;;
    esac
done
[ -n "$suite" ] || usage
[[ "$suite" =~ ^[a-z]+$ ]] || { echo "SUITE is a Debian code name such as bookworm" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "$0 needs root (debootstrap, chroot, mount)" >&2; exit 1; }
for tool in debootstrap unshare chroot git; do
    command -v "$tool" > /dev/null || { echo "$0 needs $tool" >&2; exit 1; }
done

repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
commit=$(git -C "$repo" rev-parse HEAD)
[ -z "$(git -C "$repo" status --porcelain --untracked-files=no)" ] \
    || echo "note: uncommitted changes are not tested; the chroot gets commit $commit" >&2

# The Debian archive apt uses here: its first source that is neither a security nor an updates suite.
default_mirror() {
    apt-get indextargets --format '$(REPO_URI) $(ORIGIN) $(SUITE)' 2> /dev/null \
        | awk '$2 == "Debian" && $3 !~ /-(security|updates|backports)$/ { print $1; exit }'
}
mirror=${MIRROR:-$(default_mirror)}
mirror=${mirror:-http://deb.debian.org/debian/}

logs=$repo/build/debian-$suite
mkdir -p "$logs"
rm -f "$logs"/*.log "$logs"/summary.txt
work=$(mktemp -d /var/tmp/vexo-debian-"$suite".XXXXXX)
build_root=$work/build
fresh_root=$work/fresh

# Removes the chroots unless asked to keep them; refuses while anything is still mounted there.
cleanup() {
    if [ "$keep" -eq 1 ]; then
        echo "chroots kept in $work" >&2
    elif grep -qF " $work/" /proc/self/mountinfo; then
        echo "something is still mounted under $work; not removing it" >&2
    else
        rm -rf --one-file-system "$work"
    fi
}
trap cleanup EXIT
trap 'exit 143' INT TERM HUP

summary() {
    echo "$*" | tee -a "$logs/summary.txt"
}

host_cas=/usr/local/share/ca-certificates/host-added.crt
export host_cas

# Runs a command as root inside ROOT with the kernel file systems it needs (ASan reads /proc,
# the browser needs /dev/shm), in a private mount and PID namespace: when the command ends,
# every process it left behind is gone and so are the mounts.
in_chroot() {
    local root=$1
    shift
    unshare --mount --pid --fork --kill-child -- bash -euc '
        root=$1; shift
        mount --make-rprivate /
        mount -t proc proc "$root/proc"
        mount -t sysfs sysfs "$root/sys"
        mount --rbind /dev "$root/dev"
        mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
        extra=()
        [ ! -f "$root$host_cas" ] || extra=(NODE_EXTRA_CA_CERTS="$host_cas")
        exec chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 "${extra[@]}" \
            PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
    ' in_chroot "$root" "$@"
}

make_chroot() {
    local root=$1
    echo "== debootstrap --variant=minbase $suite from $mirror" >&2
    debootstrap --variant=minbase "$suite" "$root" "$mirror" > "$logs/debootstrap.log" 2>&1 \
        || { summary "debootstrap: FAILED (see $logs/debootstrap.log)"; exit 1; }
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    # Certificates the host's administrator added (a TLS proxy's, say) hold in the chroot too:
    # ca-certificates picks them up when it is installed, Node.js reads them from the start.
    local cas=(/usr/local/share/ca-certificates/*.crt)
    if [ -f "${cas[0]}" ]; then
        mkdir -p "$root${host_cas%/*}"
        cat "${cas[@]}" > "$root$host_cas"
    fi
}

started=$(date +%s)
status=0
make_chroot "$build_root"
# A second untouched copy receives only the package and what apt pulls in for it.
[ "$run_deb" -eq 0 ] || cp -a "$build_root" "$fresh_root"

echo "== cloning $commit" >&2
git clone --quiet --no-hardlinks "$repo" "$build_root/root/vexo"
git -C "$build_root/root/vexo" checkout --quiet --detach "$commit"
summary "suite $suite, mirror $mirror, commit $commit"

if [ "$run_tests" -eq 1 ]; then
    echo "== ./test.sh in the $suite chroot (log: $logs/test.log)" >&2
    if in_chroot "$build_root" bash -c 'cd /root/vexo && ./test.sh' > "$logs/test.log" 2>&1; then
        tests_rc=0
    else
        tests_rc=$?
    fi
    result=$(grep -E '^[0-9]+% tests passed' "$logs/test.log" | tail -1 || true)
    summary "./test.sh: exit $tests_rc${result:+, $result}"
    [ "$tests_rc" -eq 0 ] || status=1
    sed -n '/The following tests FAILED/,$p' "$logs/test.log" | tee -a "$logs/summary.txt"
    [ -n "$result" ] || tail -5 "$logs/test.log" | sed 's/^/    /' | tee -a "$logs/summary.txt"
fi

if [ "$run_tests" -eq 1 ]; then
    # The README's other command: it builds the program and starts it. Asked for its
    # version, the program answers on the console, so no display is needed.
    echo "== ./run.sh --version in the $suite chroot (log: $logs/run.log)" >&2
    if in_chroot "$build_root" bash -c 'cd /root/vexo && ./run.sh --version' > "$logs/run.log" 2>&1 \
        && tail -1 "$logs/run.log" | grep -qx 'Vexo VOV Ozezeze [0-9.]*'; then
        summary "./run.sh: builds and starts ($(tail -1 "$logs/run.log"))"
    else
        summary "./run.sh: FAILED (see $logs/run.log)"
        status=1
        tail -5 "$logs/run.log" | sed 's/^/    /' | tee -a "$logs/summary.txt"
    fi
fi

if [ "$run_deb" -eq 1 ]; then
    echo "== building the .deb (log: $logs/deb-build.log)" >&2
    if ! in_chroot "$build_root" bash -c '
            set -e
            cd /root/vexo
            scripts/install-deps.sh
            cmake -S . -B build/deb -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEXO_BUILD_TESTS=OFF \
                -DCMAKE_INSTALL_PREFIX=/usr
            cmake --build build/deb
            cd build/deb && cpack -G DEB' > "$logs/deb-build.log" 2>&1; then
        summary ".deb build: FAILED (see $logs/deb-build.log)"
        exit 1
    fi
    # The install test again, on this release's validators, whatever ./test.sh reached.
    if in_chroot "$build_root" bash -c 'cd /root/vexo &&
            tests/install/install_test.sh build/deb tests/install/expected-files.txt' \
        > "$logs/install-test.log" 2>&1; then
        summary "install test (DESTDIR, file list, validators): OK"
    else
        summary "install test (DESTDIR, file list, validators): FAILED (see $logs/install-test.log)"
        status=1
        tail -5 "$logs/install-test.log" | sed 's/^/    /' | tee -a "$logs/summary.txt"
    fi
    debs=("$build_root"/root/vexo/build/deb/vexo_*.deb)
    [ -f "${debs[0]}" ] || { summary ".deb build: no vexo_*.deb written"; exit 1; }
    cp "${debs[@]}" "$logs/"
    cp "${debs[0]}" "$fresh_root/root/"
    summary ".deb built: $(basename "${debs[0]}"), Depends: $(dpkg-deb -f "${debs[0]}" Depends)"

    echo "== apt install ./vexo_*.deb in a fresh $suite chroot (log: $logs/deb-install.log)" >&2
    if in_chroot "$fresh_root" bash -c '
            set -e
            cd /root
            apt-get update -q
            DEBIAN_FRONTEND=noninteractive apt install -y ./vexo_*.deb
            echo "== installed files"
            dpkg -L vexo
            # The menu entry starts the program with the command of its Exec key.
            desktop=$(dpkg -L vexo | grep "^/usr/share/applications/.*\.desktop$")
            command=$(sed -n "s/^Exec=//p" "$desktop" | head -1)
            command=${command% %[fFuU]}
            echo "== starting the menu entry command: $command"
            set +e
            QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy timeout 10 $command
            rc=$?
            set -e
            # Still running when the time was up: it started and waited for the user.
            [ "$rc" -eq 124 ] || { echo "the program ended early with status $rc"; exit 1; }
            echo "== the program was still running after 10 seconds"
            vexo-ffmpeg -h > /dev/null
            tagstamp -h > /dev/null
            # The installed front runs the ffmpeg the package depends on.
            ffmpeg -loglevel error -f lavfi -i testsrc=duration=1:size=160x120:rate=25 \
                -f lavfi -i sine=duration=1 -shortest /tmp/clip.mkv
            vexo-ffmpeg -y -i /tmp/clip.mkv -s 320x240 -r 25 -b 300 -ab 64 /tmp/clip.flv < /dev/null
            tagstamp /tmp/clip.flv /tmp/clip.flv
            echo "== converted and stamped a clip with the installed tools"' \
        > "$logs/deb-install.log" 2>&1; then
        summary ".deb install in a fresh chroot: OK (installs, starts from the menu command, converts)"
    else
        summary ".deb install in a fresh chroot: FAILED (see $logs/deb-install.log)"
        tail -5 "$logs/deb-install.log" | sed 's/^/    /' | tee -a "$logs/summary.txt"
        exit 1
    fi
fi

summary "took $((($(date +%s) - started) / 60)) minutes"
exit "$status"
