#!/usr/bin/env bash
# Prints a short summary of a trace file: how many lines of each kind, then the story of the run
# (scenes, panels shown and hidden, rounds, adverts), one line each.
set -eu
f="$1"
echo "trace: $f ($(wc -l < "$f") lines)"
echo "lines by kind:"
sed -n 's/.*"ev":"\([a-z_]*\)".*/\1/p' "$f" | sort | uniq -c | sort -rn | sed 's/^/  /'
echo "the run:"
grep -E '"ev":"(run|scene|active|round|advert|timescale|script_error)"' "$f" | head -n 120 | sed 's/^/  /'
