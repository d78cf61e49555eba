#!/bin/sh
# Writes the program's manual page, compressed, with the preset names that its --help lists in
# place of the line "@PRESETS@", so that a new preset needs no edit here.
#   fill-presets.sh VEXO PAGE OUT.gz
set -eu
exe=$1 page=$2 out=$3
presets=$(LC_ALL=C "$exe" --help | sed -n 's/^Presets: //p')
[ -n "$presets" ] || { echo "fill-presets.sh: $exe --help lists no presets" >&2; exit 1; }
PRESET_LINES=$(printf '%s\n' "$presets" | tr ',' '\n' | sed 's/^ *//; s/-/\\-/g; s/.*/.IR "&" ,/' \
    | sed '$ s/ ,$/ ./')
export PRESET_LINES
awk '$0 == "@PRESETS@" { print ENVIRON["PRESET_LINES"]; next } { print }' "$page" \
    | gzip -9n > "$out.part"
mv "$out.part" "$out"
