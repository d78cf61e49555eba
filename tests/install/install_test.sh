#!/usr/bin/env bash
# Installs a finished build into a scratch root under /usr, as the .deb does, and checks the
# installed files: the exact list, both validators, icons of the size their folder names, the
# menu entry pointing at what is installed, and manual pages carrying the tools' -h text; the
# About box's music module where the program looks for it, and no audio library linked into it.
#   install_test.sh BUILD_DIR EXPECTED_FILES MUSIC_MODULE_FROM_BINDIR
set -euo pipefail
build=$1
expected=$2
music_relative=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

DESTDIR=$root cmake --install "$build" --prefix /usr > "$scratch/install.log" \
    || { cat "$scratch/install.log" >&2; echo "FAIL: cmake --install" >&2; exit 1; }

(cd "$root" && find . ! -type d | sed 's|^\.||' | LC_ALL=C sort) > "$scratch/installed.txt"
# The module's folder follows the configured library folder (lib, or lib/<multiarch> for /usr).
music_module=$(realpath -m "/usr/bin/$music_relative")
{ cat "$expected"; echo "$music_module"; } | LC_ALL=C sort > "$scratch/expected.txt"
diff -u "$scratch/expected.txt" "$scratch/installed.txt" || fail "the installed files differ from $expected"

# SDL and libopenmpt come with the module, loaded when the About box opens, never at start.
readelf -d "$root/usr/bin/vexo" | grep -E 'NEEDED.*(SDL|openmpt)' \
    && fail "vexo links an audio library itself"
readelf -d "$root$music_module" | grep -q 'NEEDED.*SDL' || fail "the music module links no SDL"

share=$root/usr/share
desktop=$share/applications/net.vexovov.Vexo.desktop
metainfo=$share/metainfo/net.vexovov.Vexo.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate --no-net"

# The menu entry starts an installed program with the files it is given, shows an installed
# icon, and is the one the AppStream data launches.
exec_key=$(sed -n 's/^Exec=//p' "$desktop")
[[ "$exec_key" =~ ^([^ ]+)\ %F$ ]] || fail "Exec=$exec_key does not pass the files (%F)"
[ -x "$root/usr/bin/${exec_key%% *}" ] || fail "Exec names ${exec_key%% *}, not in /usr/bin"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon named $icon"
grep -q "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" "$metainfo" \
    || fail "the AppStream data does not launch $(basename "$desktop")"
grep -q '^MimeType=.*video/mp4;' "$desktop" || fail "the menu entry declares no video types"

for png in "$share"/icons/hicolor/*x*/apps/*.png; do
    size=$(basename "$(dirname "$(dirname "$png")")")
    file -b "$png" | grep -q "PNG image data, ${size/x/ x }," \
        || fail "$png is not a ${size} PNG: $(file -b "$png")"
done

# Each tool's page holds its -h text: every option line of -h appears in the page.
for tool in vexo-ffmpeg tagstamp; do
    page=$share/man/man1/$tool.1.gz
    text=$(zcat "$page" | sed 's/\\-/-/g; s/\\e/\\/g; s/^\\&//')
    grep -q '^\.TH ' <<< "$text" && grep -q '^\.SH NAME' <<< "$text" \
        && grep -q '^\.SH SYNOPSIS' <<< "$text" || fail "$page lacks .TH, NAME or SYNOPSIS"
    while IFS= read -r line; do
        [ -n "$line" ] || continue
        case "$line" in [Uu]sage:* | "$tool - "*) continue ;; esac
        trimmed=${line#  }
        [ "${line: -1}" = ":" ] && [ "${line:0:1}" != " " ] && continue
        grep -qxF -- "$trimmed" <<< "$text" || { fail "$page lacks the -h line: $line"; break; }
    done < <("$root/usr/bin/$tool" -h)
done
vexo_page=$(zcat "$share/man/man1/vexo.1.gz" | sed 's/\\-/-/g')
for section in SYNOPSIS OPTIONS 'EXIT STATUS'; do
    grep -q "^\.SH \"\?$section" <<< "$vexo_page" || fail "vexo.1 has no $section"
done
# The program's page documents every option of its --help, in English.
while IFS= read -r option; do
    grep -q -- "$option" <<< "$vexo_page" || fail "vexo.1 lacks $option"
done < <(LC_ALL=C "$root/usr/bin/vexo" --help | grep -o -- '--[a-z-]*' | sort -u)
# ...and every preset that --help lists.
presets=$(LC_ALL=C "$root/usr/bin/vexo" --help | sed -n 's/^Presets: //p')
[ -n "$presets" ] || fail "vexo --help lists no presets"
while IFS= read -r preset; do
    grep -qF -- "$preset" <<< "$vexo_page" || fail "vexo.1 lacks the preset $preset"
done < <(tr ',' '\n' <<< "$presets" | sed 's/^ *//')

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "installed $(wc -l < "$scratch/installed.txt") files; all checks passed"
