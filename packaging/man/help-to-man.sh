#!/bin/sh
# Writes the manual page of a built tool from its -h text, compressed as Debian ships them.
#   help-to-man.sh TOOL NAME SUMMARY SOURCE OUTPUT.1.gz
set -eu
tool=$1 name=$2 summary=$3 source=$4 output=$5
here=$(dirname "$0")
# A sanitizer build's tools report leaks at exit; the text is what matters here.
ASAN_OPTIONS=detect_leaks=0 "$tool" -h > "$output.txt"
# A first line "NAME - summary" names the tool better than the fallback.
first=$(head -n 1 "$output.txt")
case "$first" in "$name - "?*) summary=${first#"$name - "} ;; esac
awk -v name="$name" -v summary="$summary" -v source="$source" -f "$here/help-to-man.awk" \
    < "$output.txt" > "$output.1"
gzip -9nc "$output.1" > "$output.part"
rm -f "$output.txt" "$output.1"
mv "$output.part" "$output"
