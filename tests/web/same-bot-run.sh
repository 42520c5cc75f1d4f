#!/usr/bin/env bash
# same-bot-run.sh -- the bot plays every level seeded on the desktop build and on the node-run browser
# build: both win every level and end with the same save. The game time of a level may differ by a few
# frames (printed, not a failure): the two C libraries' trigonometry parts in the last bit for some
# inputs, and the bot's throws and flings make that a different flight (see same-hash.mjs).
# Usage: same-bot-run.sh DESKTOP_BINARY NODE_GAME LEVELS_FOLDER
set -euo pipefail

desktop="${1:?usage: same-bot-run.sh DESKTOP_BINARY NODE_GAME LEVELS_FOLDER}"
node_game="${2:?}"
count="$(find "${3:?}" -maxdepth 1 -name 'Level_*.json' | wc -l)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

run() {  # name binary
  mkdir -p "$scratch/$1"
  "$2" --headless --bot --levels "1-$count" --seed 1 --data-dir "$scratch/$1" >"$scratch/$1.txt" 2>"$scratch/$1.err" ||
    { echo "same-bot-run: the $1 bot run failed"; cat "$scratch/$1.txt" "$scratch/$1.err"; exit 1; }
}
run desktop "$desktop" &
desktop_pid=$!
run browser "$node_game"
wait "$desktop_pid"

failed=0
outcomes() { sed -E 's/ in [0-9.]+ s game time//; s/, [0-9.]+ s game time.*(, coins)/\1/' "$1"; }
if ! diff -u <(outcomes "$scratch/desktop.txt") <(outcomes "$scratch/browser.txt"); then
  echo "FAIL the bot's results of levels 1-$count differ between the builds"; failed=1
else
  echo "ok   the bot wins the same levels 1-$count with the same coins on both builds: $(outcomes "$scratch/browser.txt" | tail -n 1)"
fi
paste -d'|' "$scratch/desktop.txt" "$scratch/browser.txt" | awk -F'|' '$1 != $2 && $1 ~ /^level/ {
  split($1, a, " in "); split($2, b, " in "); print "     " a[1] ": desktop " a[2] ", browser " b[2] }' 
for save in "$scratch"/desktop/*.json; do
  name="$(basename "$save")"
  if ! cmp -s "$save" "$scratch/browser/$name"; then
    echo "FAIL the save $name after the run differs between the builds"; diff -u "$save" "$scratch/browser/$name" | head -40; failed=1
  else
    echo "ok   the save $name after the run is the same on both builds"
  fi
done
exit "$failed"
