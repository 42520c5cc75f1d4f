#!/usr/bin/env bash
# Memory soak: the bot plays levels 1-12 over and over in one process (an ASan build by default) while its
# resident size is sampled; prints the samples' summary and the growth from the first round's end to the last.
# Usage: tests/soak/memory-soak.sh [BINARY] [ROUNDS] [SAMPLE_SECONDS]   (ROUNDS x 12 level attempts)
set -euo pipefail

binary=${1:-build/asan/grapnel}
rounds=${2:-84}
every=${3:-1}
data=$(mktemp -d)
samples=$(mktemp)
trap 'rm -rf "$data" "$samples"' EXIT

# Leaks are reported at exit by ASan anyway; the soak is about growth while it runs. ASan keeps freed memory
# in a quarantine (256 MiB by default) that fills over a long run and reads as growth: a small one fills
# within the first round, so what grows after it is the game's own.
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:quarantine_size_mb=16} "$binary" --headless --bot --levels 1-12 --repeat "$rounds" \
  --data-dir "$data" --seed 1 >"$data/bot.txt" 2>/dev/null &
pid=$!
start=$(date +%s)
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  levels=$(grep -c '^level ' "$data/bot.txt" 2>/dev/null || true)
  [ -n "$rss" ] && echo "$(($(date +%s) - start)) $levels $rss" >>"$samples"
  sleep "$every"
done
status=0
wait "$pid" || status=$?

attempts=$(grep -c '^level ' "$data/bot.txt" || true)
won=$(grep -c ': won in' "$data/bot.txt" || true)
echo "memory soak: $attempts level attempts ($won won) in $rounds rounds, exit $status, $(wc -l <"$samples") samples"
# Growth is measured from the first sample after the first round (12 levels) is done: by then every scene,
# prefab and sound has been loaded once and the caches are warm.
awk -v first=12 -v total="$attempts" '
  $2 >= first && !base { base = $3; baseAt = $1 }
  $2 >= total / 2 && !half { half = $3 }
  # The curve: the resident size as each further tenth of the attempts is reached.
  $2 >= (shown + 1) * total / 10 && shown < 10 { shown++; curve = curve sprintf(" %d", $3 / 1024) }
  { last = $3; lastAt = $1; if ($3 > peak) peak = $3; if (!min || $3 < min) min = $3 }
  END {
    if (!base) { print "memory soak: too few samples"; exit 1 }
    printf "RSS KiB: min %d, peak %d, after round 1 %d (t=%ds), at the end %d (t=%ds)\n", min, peak, base, baseAt, last, lastAt
    printf "growth: %.2f%% from the end of round 1, %.2f%% over the second half\n",
           (last - base) * 100.0 / base, half ? (last - half) * 100.0 / half : 0
    printf "RSS MiB at each tenth of the attempts:%s\n", curve
  }' "$samples"
exit "$status"
