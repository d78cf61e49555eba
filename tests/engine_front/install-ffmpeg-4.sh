#!/usr/bin/env bash
# Puts the static ffmpeg 4.1 of the npm package @ffmpeg-installer/linux-x64 into a build folder,
# so that the engine front's tests also run against an ffmpeg older than 5.1.
# Usage: install-ffmpeg-4.sh BUILD_DIR   (the binary lands in BUILD_DIR/ffmpeg-4.1/ffmpeg)
set -euo pipefail
build=${1:?usage: install-ffmpeg-4.sh BUILD_DIR}
target="$build/ffmpeg-4.1"
if [ -x "$target/ffmpeg" ]; then
    exit 0
fi
command -v npm >/dev/null || { echo "install-ffmpeg-4.sh: npm is not installed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
npm install --prefix "$work" --no-save --no-audit --no-fund --ignore-scripts \
    @ffmpeg-installer/linux-x64@4.1.0 >&2
binary="$work/node_modules/@ffmpeg-installer/linux-x64/ffmpeg"
# A build from the 4.1 development line: it names no release, but its libavutil is 56.
"$binary" -version | grep -q '^libavutil *56\.' ||
    { echo "install-ffmpeg-4.sh: the package holds no ffmpeg 4" >&2; exit 1; }
mkdir -p "$target"
cp "$binary" "$target/ffmpeg.part"
chmod 0755 "$target/ffmpeg.part"
mv "$target/ffmpeg.part" "$target/ffmpeg"
