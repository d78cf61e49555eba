#!/usr/bin/env bash
# The About box's cost: CPU time of one fire step on its 119 x 399 burning
# pixels (goal: at most 15 us), and the share of one core the program uses
# while the box is shown, fire, strip, painting and music together (goal:
# under 5 %). Builds its own Release tree. Offscreen unless QT_QPA_PLATFORM
# says otherwise (xcb with a DISPLAY measures a real desktop's painting).
# Usage: bench/fire.sh [steps per round] [seconds shown]   (default 2000 10)
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/bench-fire

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEXO_BUILD_TESTS=OFF \
    -DVEXO_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target fire_bench -j2 >/dev/null
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
    "$build/bench/fire/fire_bench" "${1:-2000}" "${2:-10}"
