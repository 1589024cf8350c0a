#!/usr/bin/env bash
# Whole-process checks of the runner: flags, exit statuses, the first trace lines, determinism.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$bin" --help >/dev/null || fail "--help should exit 0"
"$bin" --no-such-flag 2>"$tmp/err" >/dev/null; [ $? -eq 2 ] || fail "unknown flag should exit 2"
grep -q "usage" "$tmp/err" || fail "unknown flag should print usage"
"$bin" --headless --script "$tmp/missing.txt" 2>/dev/null; [ $? -eq 2 ] || fail "unreadable script should exit 2"

# Inputs that once hung the runner, ran it without its script, or were quietly taken: each is a
# bad flag or an unreadable script (exit 2) with a message, at once.
head -c $((5 * 1024 * 1024)) /dev/zero | tr '\0' '#' > "$tmp/huge.txt"
mkfifo "$tmp/fifo"
while IFS='|' read -r what args; do
  # shellcheck disable=SC2086
  timeout 20 "$bin" --headless --seconds 1 --profile-dir "$tmp/pbad" $args 2>"$tmp/err" >/dev/null
  rc=$?
  [ $rc -eq 2 ] || fail "$what should exit 2, got $rc"
  [ -s "$tmp/err" ] || fail "$what should say why"
done <<EOF2
a tiny frame time|--dt 1e-300
a denormal frame time|--dt 1e-9
a folder as script|--script $tmp
a device as script|--script /dev/zero
a pipe as script|--script $tmp/fifo
an oversized script|--script $tmp/huge.txt
a trace on a full disk|--trace /dev/full
EOF2
timeout 20 "$bin" --headless --seconds 1 --script "" 2>/dev/null; [ $? -eq 2 ] || fail "an empty script path should exit 2"
timeout 20 "$bin" --headless --seconds 1 --profile-dir "" 2>/dev/null; [ $? -eq 2 ] || fail "an empty profile folder should exit 2"
printf 'at 0 \033[2Jwipe\n' > "$tmp/esc.txt"
"$bin" --headless --script "$tmp/esc.txt" 2>"$tmp/err"; [ $? -eq 2 ] || fail "a bad script line should exit 2"
grep -q 'line 1: .*\\x1b\[2Jwipe' "$tmp/err" || fail "a bad line should be echoed with its control characters escaped: $(cat "$tmp/err")"
! grep -q $'\033' "$tmp/err" || fail "no raw escape character may reach the terminal"
printf '\357\273\277at 0.5 quit\n' > "$tmp/bom.txt"
"$bin" --headless --seconds 3 --profile-dir "$tmp/pbom" --script "$tmp/bom.txt" 2>/dev/null || fail "a script with a byte-order mark should run"

# The trace is written a whole line at a time as things happen: a killed run leaves whole lines.
"$bin" --headless --autoplay --seconds 600 --seed 4 --profile-dir "$tmp/pkill" --trace "$tmp/killed.jsonl" 2>/dev/null &
pid=$!
# Killed once the run is well under way (a slow sanitizer build may take a while to start).
for _ in $(seq 100); do [ "$(wc -l < "$tmp/killed.jsonl" 2>/dev/null || echo 0)" -ge 20 ] && break; sleep 0.2; done
sleep 0.5
kill -9 $pid; wait $pid 2>/dev/null
[ -s "$tmp/killed.jsonl" ] || fail "a killed run should leave its trace so far"
[ "$(tail -c 1 "$tmp/killed.jsonl" | od -An -c | tr -d ' ')" = '\n' ] || fail "a killed run's trace should end on a whole line"
# A trace that stops being writable during the run (here: a file size limit) fails the run.
( trap '' XFSZ; ulimit -f 2; "$bin" --headless --autoplay --seconds 15 --seed 4 --profile-dir "$tmp/plimit" \
    --trace "$tmp/limited.jsonl" 2>"$tmp/err" >/dev/null )
rc=$?
[ $rc -eq 1 ] || fail "a trace that can no longer be written should end the run with exit 1, got $rc"
grep -q "cannot write the trace" "$tmp/err" || fail "a broken trace should be logged"

"$bin" --headless --seconds 3 --seed 7 --profile-dir "$tmp/p1" --trace "$tmp/a.jsonl" 2>/dev/null || fail "run a"
rm -rf "$tmp/p1"
"$bin" --headless --seconds 3 --seed 7 --profile-dir "$tmp/p1" --trace "$tmp/b.jsonl" 2>/dev/null || fail "run b"
head -n 1 "$tmp/a.jsonl" | grep -q '"ev":"run","seed":7' || fail "first line should be the run line with seed 7"
sed -n 2p "$tmp/a.jsonl" | grep -q '"ev":"scene"' || fail "second line should be a scene line"
cmp -s "$tmp/a.jsonl" "$tmp/b.jsonl" || fail "same seed and flags should give the same trace"

printf 'at 0.5 tap NoSuchButtonAnywhere\n' > "$tmp/s.txt"
"$bin" --headless --seconds 3 --seed 1 --profile-dir "$tmp/p3" --script "$tmp/s.txt" --trace "$tmp/c.jsonl" 2>/dev/null
[ $? -eq 3 ] || fail "an impossible step should exit 3"
tail -n 1 "$tmp/c.jsonl" | grep -q '"ev":"script_error"' || fail "the last line should be the script_error"

printf 'at 1 quit\n' > "$tmp/q.txt"
"$bin" --headless --seconds 30 --seed 1 --profile-dir "$tmp/p4" --script "$tmp/q.txt" --trace "$tmp/d.jsonl" 2>/dev/null || fail "quit"
last_t=$(tail -n 1 "$tmp/d.jsonl" | sed 's/.*"t":\([0-9.]*\).*/\1/')
awk -v t="$last_t" 'BEGIN { exit !(t <= 1.05) }' || fail "quit at 1 should end the run near 1 s (last t=$last_t)"
# Esc on the main menu asks to quit; Enter takes the card's Quit: the run ends there, cleanly.
printf 'at 2 key escape\nat 2.5 key enter\n' > "$tmp/k.txt"
"$bin" --headless --seconds 30 --seed 1 --profile-dir "$tmp/p7" --pref Tutorial=1 --script "$tmp/k.txt" --trace "$tmp/k.jsonl" 2>/dev/null || fail "quit card"
grep -q '"obj":"quitPanel","on":true' "$tmp/k.jsonl" || fail "Esc on the main menu should show the quit card"
last_t=$(tail -n 1 "$tmp/k.jsonl" | sed 's/.*"t":\([0-9.]*\).*/\1/')
awk -v t="$last_t" 'BEGIN { exit !(t <= 2.6) }' || fail "the quit card's Quit should end the run (last t=$last_t)"
"$bin" --headless --seed 2 --profile-dir "$tmp/p5" --screenshot "$tmp/shot.png" --at 1 2>/dev/null || fail "screenshot run"
[ "$(head -c 8 "$tmp/shot.png" | od -An -tx1 | tr -d ' ')" = "89504e470d0a1a0a" ] || fail "the screenshot should be a PNG"
# --until-menu ends the run with the main menu's first frame, marked on standard error with the
# time since the start; with --screenshot that frame is the picture. A run that never reaches
# the menu (here: the tutorial first, and a time limit) did not do its job.
"$bin" --headless --seed 2 --profile-dir "$tmp/p8" --pref Tutorial=1 --until-menu --screenshot "$tmp/menu.png" \
  --trace "$tmp/menu.jsonl" 2>"$tmp/menu_err" >/dev/null || fail "an --until-menu run should exit 0: $(cat "$tmp/menu_err")"
grep -Eq "main menu's first frame ended [0-9.]+ ms after the start" "$tmp/menu_err" || fail "the menu's mark: $(cat "$tmp/menu_err")"
[ "$(head -c 8 "$tmp/menu.png" | od -An -tx1 | tr -d ' ')" = "89504e470d0a1a0a" ] || fail "the menu's screenshot should be a PNG"
[ "$(grep -c '"obj":"startPanel","on":true' "$tmp/menu.jsonl")" -eq 1 ] || fail "the run should end on the menu's first frame"
[ "$(tail -n 1 "$tmp/menu.jsonl" | sed 's/.*"f":\([0-9]*\).*/\1/')" -le 3 ] || fail "the run should end with the menu's first frame"
"$bin" --headless --seed 2 --profile-dir "$tmp/p9" --seconds 1 --until-menu 2>"$tmp/menu_err" >/dev/null
[ $? -eq 1 ] || fail "an --until-menu run that never shows the menu should exit 1"
grep -q "before the main menu" "$tmp/menu_err" || fail "a run that missed the menu should say so"

env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= "$bin" --profile-dir "$tmp/p6" 2>"$tmp/nodisplay" >/dev/null
[ $? -ne 0 ] || fail "no display should fail"
grep -q -- "--headless" "$tmp/nodisplay" || fail "no display should point at --headless"
[ "$(wc -l < "$tmp/nodisplay")" -eq 1 ] || fail "no display should say so in one line"
# The game flags: a bad name or key is a bad flag; a good run plays the asked-for second round,
# writes the asked-for keys first and never writes the unlock range for the pick.
"$bin" --round-two nope 2>"$tmp/rt_err" >/dev/null; [ $? -eq 2 ] || fail "an unknown --round-two game should exit 2"
grep -q "punchall" "$tmp/rt_err" || fail "an unknown --round-two game should list the games"
"$bin" --pref Nope=1 2>/dev/null >/dev/null; [ $? -eq 2 ] || fail "an unknown --pref key should exit 2"
"$bin" --pref Coins=many 2>/dev/null >/dev/null; [ $? -eq 2 ] || fail "a --pref value of the wrong kind should exit 2"
"$bin" --help | grep -q -- "--round-two GAME" || fail "--help should document --round-two"
"$bin" --headless --autoplay --round-two punchall --seed 3 --seconds 150 --pref Tutorial=1 --pref Coins=250 --pref "NameField=Al Bo" \
  --profile-dir "$tmp/p7" --trace "$tmp/rt.jsonl" 2>/dev/null || fail "--round-two run"
first_scene=$(grep -n '"ev":"scene"' "$tmp/rt.jsonl" | head -n 1 | cut -d: -f1)
coins_at=$(grep -n '"ev":"pref","key":"Coins","kind":"int","value":250' "$tmp/rt.jsonl" | head -n 1 | cut -d: -f1)
[ -n "$coins_at" ] && [ "$coins_at" -lt "$first_scene" ] || fail "the --pref writes should come before the first scene, typed"
grep -q '"ev":"pref","key":"NameField","kind":"string","value":"Al Bo"' "$tmp/rt.jsonl" || fail "--pref string"
grep -q '"ev":"round","game":"punchall","op":"end"' "$tmp/rt.jsonl" || fail "--round-two punchall should reach punch-all's end"
! grep -q '"key":"GamesUnlockedRange"' "$tmp/rt.jsonl" || fail "--round-two should write no unlock to the profile"
# A fresh profile plays the tutorial first (the built-in player goes through it), then a match;
# the tutorial is written done once, and the next start on that profile opens the menu at once.
# --pref Tutorial=1 starts at the menu on a fresh profile.
scenes() { grep -o '"ev":"scene","index":[0-9]' "$1" | sed 's/.*://' | tr '\n' ' '; }
"$bin" --headless --autoplay --seed 1 --seconds 70 --profile-dir "$tmp/pt" --trace "$tmp/tut.jsonl" 2>/dev/null || fail "tutorial run"
[ "$(scenes "$tmp/tut.jsonl" | cut -d' ' -f1-3)" = "0 2 1" ] || fail "a fresh profile should go boot, tutorial, game: $(scenes "$tmp/tut.jsonl")"
[ "$(grep -c '"ev":"pref","key":"Tutorial","kind":"int","value":1' "$tmp/tut.jsonl")" -eq 1 ] || fail "the tutorial should be written done once"
grep -q '"ev":"round","game":"bombTag","op":"start"' "$tmp/tut.jsonl" || fail "a match should follow the tutorial"
"$bin" --headless --seed 1 --seconds 2 --profile-dir "$tmp/pt" --trace "$tmp/again.jsonl" 2>/dev/null || fail "restart run"
[ "$(scenes "$tmp/again.jsonl")" = "0 1 " ] || fail "a restart after the tutorial should open the game: $(scenes "$tmp/again.jsonl")"
"$bin" --headless --seed 1 --seconds 2 --pref Tutorial=1 --profile-dir "$tmp/pm" --trace "$tmp/menu.jsonl" 2>/dev/null || fail "menu run"
[ "$(scenes "$tmp/menu.jsonl")" = "0 1 " ] || fail "--pref Tutorial=1 should start at the menu: $(scenes "$tmp/menu.jsonl")"
# --clock: the local clock starts where it is told and runs with the run time, so a leaderboard
# claim that comes due 2 s into the run is taken by a script, the same way every run.
"$bin" --clock 2026-02-30T10:00:00 2>/dev/null >/dev/null; [ $? -eq 2 ] || fail "a --clock that is no date should exit 2"
printf 'at 1 tap LeaderboardButton\nat 3 tap ClaimButton_League\n' > "$tmp/claim.txt"
for run in 1 2; do
  # 2026-12-24 10:00:02 in ticks: the day's wait ends at 10:00:02 on the 25th.
  "$bin" --headless --seconds 3.5 --seed 1 --clock 2026-12-25T10:00:00 --profile-dir "$tmp/pc$run" --script "$tmp/claim.txt" \
    --pref Tutorial=1 --pref FirstPlayLeaderboard=1 --pref LastClaimLeague=639337032020000000 --pref PlayerPointsLeague=80 \
    --trace "$tmp/claim$run.jsonl" 2>/dev/null || fail "a claim by script should run"
done
grep -q '"obj":"leagueTimerText","text":"Collect!"' "$tmp/claim1.jsonl" || fail "the league claim should come due"
grep -q '"key":"PlayerPointsLeague","op":"delete"' "$tmp/claim1.jsonl" || fail "the claim should delete the league points"
cmp -s <(grep -v '"ev":"log"' "$tmp/claim1.jsonl") <(grep -v '"ev":"log"' "$tmp/claim2.jsonl") || fail "runs with --clock should trace alike"
# --draw-every-frame draws every frame offscreen and plays the same game as a run that draws
# nothing; --matches reports the resident memory and its peak at each match, and what the renderer
# holds when it draws.
"$bin" --headless --autoplay --seed 2 --seconds 3 --pref Tutorial=1 --profile-dir "$tmp/pd1" --trace "$tmp/d1.jsonl" \
  2>/dev/null || fail "plain run"
"$bin" --headless --draw-every-frame --autoplay --seed 2 --seconds 3 --matches 5 --pref Tutorial=1 \
  --profile-dir "$tmp/pd2" --trace "$tmp/d2.jsonl" 2>"$tmp/d2.err" || fail "a run drawing every frame should run"
cmp -s <(grep -v '"ev":"log"' "$tmp/d1.jsonl") <(grep -v '"ev":"log"' "$tmp/d2.jsonl") || fail "drawing every frame should trace alike"
grep -Eq '^splashbrawl: match 0 rss_kb [1-9][0-9]* peak_kb [1-9][0-9]*$' "$tmp/d2.err" || fail "--matches should print rss and peak"
grep -Eq '^splashbrawl: match 0 drawing textures [1-9]' "$tmp/d2.err" || fail "--matches should print what the renderer holds"
echo "runner_cli: all checks passed"
