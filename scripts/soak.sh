#!/usr/bin/env bash
# Plays MATCHES whole matches in one autoplay process (the game scene reloads between them) and
# prints the resident memory the runner reports at the start of every match, the peak (VmHWM),
# and the growth from the fifth match on (the first ones still fill caches).
# Usage: soak.sh BINARY MATCHES OUTDIR [flags...]
# SOAK_DRAW picks what is drawn: empty for headless (nothing drawn), "offscreen" for every frame
# drawn by the offscreen renderer, "window" for a real window under Xvfb (540x960). SOAK_CORES
# pins the run to those cores (taskset -c) so figures are comparable.
set -eu
bin="$1"; matches="$2"; out="$3"; shift 3
mkdir -p "$out"
rm -rf "$out/profile"
run=()
[ -n "${SOAK_CORES:-}" ] && run+=(taskset -c "$SOAK_CORES")
case "${SOAK_DRAW:-}" in
  "") run+=("$bin" --headless) ;;
  offscreen) run+=("$bin" --headless --draw-every-frame) ;;
  window) run+=(xvfb-run -a -s "-screen 0 540x960x24" "$bin") ;;
  *) echo "soak: SOAK_DRAW wants nothing, offscreen or window, got '$SOAK_DRAW'" >&2; exit 2 ;;
esac
start=$(date +%s)
status=0
"${run[@]}" --autoplay --seed 7 --matches "$matches" --profile-dir "$out/profile" \
  --trace "$out/soak-trace.jsonl" "$@" 2> "$out/soak-log.txt" || status=$?
end=$(date +%s)
echo "soak: $matches matches in $((end - start)) s, exit $status${SOAK_DRAW:+, drawn $SOAK_DRAW}${SOAK_CORES:+, cores $SOAK_CORES}"
sed -n 's/^splashbrawl: match \([0-9]*\) rss_kb \([0-9]*\) peak_kb \([0-9]*\)$/\1 \2 \3/p' "$out/soak-log.txt" > "$out/soak-rss.txt"
awk '{ rss[$1] = $2; peak = $3; last = $1 }
     END {
       printf "soak: resident memory (MiB) at match 0, 1, 5, 10, 25, last (%d):", last
       split("0 1 5 10 25", at, " ")
       for (i = 1; i <= 5; i++) if (at[i] in rss) printf " %.1f", rss[at[i]] / 1024
       printf " %.1f\n", rss[last] / 1024
       printf "soak: peak resident memory (VmHWM) by the last match: %.1f MiB\n", peak / 1024
       if (last >= 6) printf "soak: growth from match 5 to match %d: %+.1f MiB (%+.2f MiB a match)\n", last, (rss[last] - rss[5]) / 1024, (rss[last] - rss[5]) / 1024 / (last - 5)
       if (last >= 2) printf "soak: growth from match 1 to match %d: %+.1f MiB\n", last, (rss[last] - rss[1]) / 1024
     }' "$out/soak-rss.txt"
grep -c '"ev":"round"' "$out/soak-trace.jsonl" | sed 's/^/soak: round events: /'
if grep -q "ERROR: \(Address\|Leak\)Sanitizer" "$out/soak-log.txt"; then echo "soak: sanitizer report in $out/soak-log.txt"; exit 1; fi
exit $status
