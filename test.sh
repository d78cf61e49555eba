#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
# Also fetches the old ffmpeg that the engine front is tested on besides the system's.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVEXO_SANITIZE=ON -DVEXO_WERROR=ON \
    -DVEXO_FETCH_OLD_FFMPEG=ON
cmake --build build/test
export QT_QPA_PLATFORM=offscreen
# The window opens in French on a French desktop; the tests expect the same start everywhere.
export LC_ALL=C.UTF-8
# No sound device on a build machine: the About box's music plays silently.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir build/test --output-on-failure -j "$(nproc)"
