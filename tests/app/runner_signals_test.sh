#!/usr/bin/env bash
# Whole-process check: SIGTERM and SIGINT end a running game cleanly, with exit status 0, the
# trace whole to its last line and closed with the line that says why, and the profile kept.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

for sig in TERM INT; do
  trace="$tmp/$sig.jsonl"
  "$bin" --headless --dt 0.05 --seconds 100000 --seed 1 --profile-dir "$tmp/p$sig" --pref Tutorial=1 --pref Coins=321 \
    --trace "$trace" 2>"$tmp/$sig.err" &
  pid=$!
  # A run well under way (the trace may hold its lines until it closes, so it is read after).
  sleep 2
  kill -s "$sig" "$pid"
  wait "$pid"
  status=$?
  [ "$status" -eq 0 ] || fail "SIG$sig should end the run with status 0, got $status"
  [ "$(tail -c 1 "$trace" | od -An -c | tr -d ' ')" = '\n' ] || fail "SIG$sig: the trace should end with a whole line"
  bad=$(grep -cv '^{.*}$' "$trace")
  [ "$bad" -eq 0 ] || fail "SIG$sig: $bad trace lines are not whole JSON objects"
  grep -q '"ev":"scene","index":1' "$trace" || fail "SIG$sig: the trace should show the run reached the game scene"
  tail -n 1 "$trace" | grep -q "ended by SIG$sig" || fail "SIG$sig: the last trace line should say the run ended by SIG$sig"
  # The profile is as the run left it: the next run on it shows the coins the first one wrote.
  "$bin" --headless --seconds 1 --seed 1 --profile-dir "$tmp/p$sig" --trace "$tmp/$sig.again.jsonl" 2>/dev/null ||
    fail "SIG$sig: a run after the stop should start on the same profile"
  grep -q '"obj":"coinsText","text":"321"' "$tmp/$sig.again.jsonl" || fail "SIG$sig: the profile lost its coins"
done
echo "runner_signals: ok"
