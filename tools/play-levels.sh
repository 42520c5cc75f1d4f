#!/usr/bin/env bash
# play-levels.sh -- the bot plays every committed level in a row, in a scratch data folder.
# Usage: tools/play-levels.sh GAME_BINARY LEVEL_FOLDER. Levels count from Level_0.json up to the first
# missing index. Skipped (exit 0) while the game has no bot: its --help does not list --bot.
set -euo pipefail

game="$1"
folder="$2"

help="$("$game" --help 2>&1 || true)"
if ! grep -q -- '--bot' <<<"$help"; then
  echo "levels: bot run skipped: $game --help lists no --bot"
  exit 0
fi

count=0
while [[ -f "$folder/Level_$count.json" ]]; do count=$((count + 1)); done
if [[ $count -eq 0 ]]; then
  echo "levels: no $folder/Level_0.json, nothing to play" >&2
  exit 1
fi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
echo "levels: the bot plays levels 1-$count"
"$game" --headless --bot --levels "1-$count" --data-dir "$scratch" 2>"$scratch/game.log" || {
  status=$?
  echo "levels: the bot lost (exit $status); the game's log ends:" >&2
  tail -n 20 "$scratch/game.log" >&2
  exit "$status"
}
