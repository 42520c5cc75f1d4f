#!/usr/bin/env bash
# same-bot-run.sh -- the bot plays every level seeded on the desktop build and on the node-run browser
# build: the same transcript (each level won in the same game time) and the same save at the end.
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
if ! diff -u "$scratch/desktop.txt" "$scratch/browser.txt"; then
  echo "FAIL the bot's transcript of levels 1-$count differs between the builds"; failed=1
else
  echo "ok   the bot's transcript of levels 1-$count is the same on both builds ($(tail -n 1 "$scratch/desktop.txt"))"
fi
for save in "$scratch"/desktop/*.json; do
  name="$(basename "$save")"
  if ! cmp -s "$save" "$scratch/browser/$name"; then
    echo "FAIL the save $name after the run differs between the builds"; diff -u "$save" "$scratch/browser/$name" | head -40; failed=1
  else
    echo "ok   the save $name after the run is the same on both builds"
  fi
done
exit "$failed"
