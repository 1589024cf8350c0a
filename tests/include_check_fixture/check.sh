#!/usr/bin/env bash
# The include-direction check on a small tree (tree/): sb_low <- sb_mid <- sb_high, sb_deep in a
# folder inside sb_high's, and an executable linking sb_high. Three includes break the direction
# (one in a header no target lists, one from a library folder inside another); the rest, direct
# and transitive, are fine. A fourth reaches inside a module from outside its folder (app/ includes
# sb_low's private header; sb_low's own file may). The check must name exactly those four and fail.
set -u
bin=$1
tree="$(dirname "$0")/tree"
out=$("$bin" "$tree/targets.txt" "$tree")
rc=$?
fail() { echo "FAIL: $*"; echo "$out"; exit 1; }
[ $rc -eq 1 ] || fail "a tree with violations should exit 1, got $rc"
expected='app/main.cpp:5: tool includes "engine/low/low_internal.h" from inside sb_low; outside its folder only "engine/low/low.h" is included
engine/high/deep/deep.cpp:3: sb_deep includes "engine/high/high.h" of sb_high, which sb_deep does not depend on
engine/low/low.cpp:4: sb_low includes "engine/high/high.h" of sb_high, which sb_low does not depend on
engine/mid/mid.h:4: sb_mid includes "engine/high/high.h" of sb_high, which sb_mid does not depend on'
got=$(echo "$out" | grep -v '^include_check:' | sort)
[ "$got" = "$expected" ] || fail "expected exactly the four planted violations"
echo "$out" | grep -q '^include_check: .* 4 violations$' || fail "the summary should count 4 violations"
: the planted violations were found

# A known violation is printed as known and not counted; a known entry that matches nothing is
# stale and fails the check, so the list cannot outlive what it excuses.
out=$("$bin" "$tree/targets.txt" "$tree" "$(dirname "$0")/known.txt")
rc=$?
[ $rc -eq 1 ] || fail "a stale known entry should fail the check, got $rc"
echo "$out" | grep -q '^known: engine/high/deep/deep.cpp:3 includes "engine/high/high.h" (reported, to be untangled)$' ||
  fail "the tolerated include should be listed as known"
echo "$out" | grep -q '^stale: .*"engine/low/\*.cpp engine/mid/mid.h"' || fail "the unused entry should be stale"
echo "$out" | grep -q '^include_check: .* 4 violations$' || fail "three planted violations and one stale entry count"
echo "include_direction_fixture: known and stale entries are handled"
