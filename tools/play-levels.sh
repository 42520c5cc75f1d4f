#!/usr/bin/env bash
# play-levels.sh -- the bot plays every committed level in a row, in a scratch data folder.
# Usage: tools/play-levels.sh GAME_BINARY LEVEL_FOLDER. Each run of consecutive level files is played
# from its first level to its last. Skipped (exit 0) while the game has no bot: its --help does not list --bot.
set -euo pipefail

game="$1"
folder="$2"

help="$("$game" --help 2>&1 || true)"
if ! grep -q -- '--bot' <<<"$help"; then
  echo "levels: bot run skipped: $game --help lists no --bot"
  exit 0
fi

if [[ ! -f "$folder/Level_0.json" ]]; then
  echo "levels: no $folder/Level_0.json, nothing to play" >&2
  exit 1
fi

# The levels that exist, as runs of consecutive ids: while a chapter is only partly written (levels
# 1-12 and 19-20, say), each run is played from its first level on, in one scratch save.
runs=()
start=0
index=0
while [[ $index -lt 100 ]]; do
  if [[ -f "$folder/Level_$index.json" ]]; then
    [[ $start -eq 0 ]] && start=$((index + 1))
  elif [[ $start -ne 0 ]]; then
    runs+=("$start-$index")
    start=0
  fi
  index=$((index + 1))
done
[[ $start -ne 0 ]] && runs+=("$start-100")

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
for run in "${runs[@]}"; do
  echo "levels: the bot plays levels $run"
  "$game" --headless --bot --levels "$run" --data-dir "$scratch" 2>"$scratch/game.log" || {
    status=$?
    echo "levels: the bot lost (exit $status); the game's log ends:" >&2
    tail -n 20 "$scratch/game.log" >&2
    exit "$status"
  }
done
