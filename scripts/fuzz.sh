#!/usr/bin/env bash
# fuzz.sh BUILD_DIR SECONDS: runs every fuzz target for SECONDS on its seeds and its growing
# corpus (BUILD_DIR/corpus-NAME). Any crash, leak, undefined behaviour or input slower than 10 s
# fails the run; the offending input is kept in BUILD_DIR as crash-*, leak-* or timeout-*.
set -uo pipefail
build=$1
seconds=$2
src=$(cd "$(dirname "$0")/.." && pwd)
cd "$build"
# name : seed folder : extra flags
targets=(
  "glb:seeds:-dict=$src/fuzz/glb.dict -max_len=65536"
  "script:$src/fuzz/seeds/script:-dict=$src/fuzz/script.dict -max_len=4096"
  "prefs:$src/fuzz/seeds/prefs:-max_len=2048"
)
failed=0
for t in "${targets[@]}"; do
  IFS=: read -r name seeds flags <<<"$t"
  mkdir -p "corpus-$name"
  start=$(date +%s)
  # shellcheck disable=SC2086
  ./fuzz_$name -max_total_time="$seconds" -timeout=10 -print_final_stats=1 $flags "corpus-$name" "$seeds" \
    >"fuzz-$name.log" 2>&1
  rc=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "fuzz-$name.log" | tail -n 1)
  if [ $rc -ne 0 ]; then
    failed=1
    echo "fuzz: $name FAILED (exit $rc) after $(( $(date +%s) - start )) s; the end of $build/fuzz-$name.log:"
    tail -n 40 "fuzz-$name.log"
  else
    echo "fuzz: $name ok, ${runs:-?} inputs in $(( $(date +%s) - start )) s, corpus $(ls "corpus-$name" | wc -l) files"
  fi
done
exit $failed
