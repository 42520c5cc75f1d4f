#!/usr/bin/env bash
# Renders the README's screenshots: each script in tools/screenshots/ plays a seeded level in the real
# window (invisible, SDL's offscreen driver) at 540 x 960 and saves its frames into the output folder.
# Usage: scripts/screenshots.sh [BINARY] [OUTPUT]   (defaults: build/release/grapnel docs/screenshots)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=$(realpath "${1:-$root/build/release/grapnel}")
output=$(realpath -m "${2:-$root/docs/screenshots}")
mkdir -p "$output"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# script  level  keys the save starts with
shots=(
  "menu       1"
  "first-hook 1"
  "fling-kill 2"
  "danger     2"
  "success    1"
  "skin-progress 1"
  "rate-us    2"
  "new-character 10"
  "second-rope 10"
  "key        17"
  "chest-room 1  3"
  "barrel-chain 13"
  "crate      14"
  "snowman    16"
  "customize  3"
  "boss       21"
  "hostage    23"
)
for shot in "${shots[@]}"; do
  read -r name level keys <<<"$shot"
  data="$scratch/$name"
  mkdir -p "$data"
  if [[ -n "${keys:-}" ]]; then
    # A new player's save holding that many keys.
    printf '{"int":{},"string":{"user_data":"{\\"Money\\":0,\\"OwnedWatchIds\\":[-1],\\"OwnedGloveIds\\":[\\"1default\\"],\\"OwnedArrowIds\\":[\\"1Default\\"],\\"CurrentWatch\\":-1,\\"CurrentGlove\\":\\"1default\\",\\"CurrentArrow\\":\\"1Default\\",\\"KeyCount\\":%d,\\"SoundState\\":true,\\"HapticState\\":true}"}}' "$keys" >"$data/prefs.json"
  fi
  echo "screenshots: $name (level $level)"
  (cd "$output" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$binary" --script "$root/tools/screenshots/$name.txt" \
      --data-dir "$data" --seed 1 --ab ui_v0=1 --ab next_button_v0=1 --ab triple_rope_v1=1 --level "$level" --size 540x960 --render-scale 1 >/dev/null 2>"$data/log") ||
    { echo "screenshots: $name failed:"; tail -n 20 "$data/log"; exit 1; }
done
ls "$output"
