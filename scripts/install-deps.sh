#!/usr/bin/env bash
# Installs the Debian packages the build, the program, the package and the tests need, when
# missing. The names are those of every supported Debian release (12 and 13): where a package
# carries a version in its name, the unversioned name that follows the release's default is used
# (libclang-rt-dev, not libclang-rt-14-dev).
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config git
    qt6-base-dev qt6-base-dev-tools libgl-dev qt6-qpa-plugins fonts-dejavu-core
    # Qt's own dialogs and menus in French while the interface is French.
    qt6-translations-l10n
    # The interface's own catalogues: lrelease compiles them in the build, lupdate keeps them
    # in step with the code, and CMake's qt_add_translations comes with the tools' package.
    qt6-tools-dev qt6-l10n-tools
    libopenmpt-dev libsdl2-dev
    ffmpeg flvmeta libgtest-dev util-linux bc
    clang clang-format libclang-rt-dev
    chromium
    # Icons, the install test's validators and the .deb's dependency scan.
    librsvg2-bin desktop-file-utils appstream file dpkg-dev
    # The distribution's own check of the package.
    lintian
)
# The players' playback test runs in a browser driven from Node.js; a Node.js
# that is already there (of any origin) serves.
command -v node > /dev/null && command -v npm > /dev/null || packages+=(nodejs npm)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update
# Name what this release lacks in one line rather than let apt stop at the first.
unknown=()
for p in "${missing[@]}"; do
    apt-cache show --no-all-versions "$p" > /dev/null 2>&1 || unknown+=("$p")
done
if [ ${#unknown[@]} -gt 0 ]; then
    echo "install-deps.sh: this system's package sources have no ${unknown[*]}" >&2
    exit 1
fi
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
