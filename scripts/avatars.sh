#!/usr/bin/env bash
# make avatars: the avatar model service on 127.0.0.1 (a free port), then the game talking to it.
# Extra arguments go to the game (make avatars ARGS="--headless --seconds 20").
set -euo pipefail
build=${1:-build}
shift || true
work=$(mktemp -d "${TMPDIR:-/tmp}/splashbrawl-avatars.XXXXXX")
service_pid=""
cleanup() {
  if [ -n "$service_pid" ]; then kill "$service_pid" 2>/dev/null || true; wait "$service_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT INT TERM
"$build/model-service" --port 0 --port-file "$work/port" &
service_pid=$!
for _ in $(seq 1 100); do
  [ -s "$work/port" ] && break
  kill -0 "$service_pid" 2>/dev/null || { echo "avatars: the model service did not start" >&2; exit 1; }
  sleep 0.05
done
[ -s "$work/port" ] || { echo "avatars: the model service did not report its port" >&2; exit 1; }
port=$(cat "$work/port")
echo "avatars: model service at http://127.0.0.1:$port (sign in with any account name)"
"$build/splashbrawl" --model-service "http://127.0.0.1:$port" "$@"
