#!/usr/bin/env bash
# Builds the release package as a user would (cpack -G DEB) and runs the distribution's own
# checker over it: no error and no warning may remain.
#   lintian_test.sh SOURCE_DIR
set -euo pipefail
source=$1
if ! command -v lintian > /dev/null; then
    echo "lintian is not installed: the package check is skipped"
    exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
launcher=()
command -v ccache > /dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$source" -B "$scratch/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DVEXO_BUILD_TESTS=OFF "${launcher[@]}" > "$scratch/configure.log" \
    || { cat "$scratch/configure.log"; exit 1; }
cmake --build "$scratch/build" > "$scratch/build.log" || { tail -50 "$scratch/build.log"; exit 1; }
(cd "$scratch/build" && cpack -G DEB > "$scratch/cpack.log") || { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/build/vexo_*.deb)
# Tags lintian only shows as information or for maintainers' own archives stay out.
lintian --tag-display-limit 0 --fail-on error,warning "$deb" | tee "$scratch/lintian.txt"
echo "lintian: $(basename "$deb") is clean"
