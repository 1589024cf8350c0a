#!/usr/bin/env bash
# The static-state check on a planted tree (tree/engine/mod/planted.cpp): it must report exactly
# the mutable statics (named bad*), not the constants, locals, members or functions (ok*), skip
# the allowed one, and fail on the stale allowed entry.
set -u
bin=$1
here="$(dirname "$0")"
out=$("$bin" "$here/tree" "$here/allowed.txt")
rc=$?
fail() { echo "FAIL: $*"; echo "$out"; exit 1; }
[ $rc -eq 1 ] || fail "a tree with mutable statics should exit 1, got $rc"
got=$(echo "$out" | grep -o "'[A-Za-z_]*'" | tr -d "'" | sort | tr '\n' ' ')
expected='badCounter badFlag badHook badInLambda badLambdaLocal badList badLocal badMember badPointer badStaticGlobal badThreadLocal '
[ "$got" = "$expected" ] || fail "expected exactly: $expected; got: $got"
echo "$out" | grep -q '^stale: "engine/mod/\*.cpp goneStatic"' || fail "the unused allowed entry should be stale"
echo "$out" | grep -q '12 problem(s)$' || fail "eleven planted statics and one stale entry count"
echo "static_check_fixture: the planted statics are found, the rest is not"
