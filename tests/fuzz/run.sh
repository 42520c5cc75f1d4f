#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for SECONDS each over its committed seed corpus; fails on any finding.
# Usage: tests/fuzz/run.sh BUILD_DIR SECONDS
set -euo pipefail

build=${1:?usage: run.sh BUILD_DIR SECONDS}
seconds=${2:?usage: run.sh BUILD_DIR SECONDS}
here=$(cd "$(dirname "$0")" && pwd)
findings="$build/fuzz/findings"
mkdir -p "$findings"

status=0
for seeds in "$here"/corpus/*/; do
  target=$(basename "$seeds")
  binary="$build/fuzz/$target"
  if [ ! -x "$binary" ]; then
    echo "fuzz: $target was not built ($binary)" >&2
    exit 1
  fi
  # New inputs go to a scratch corpus, so the committed seeds stay as they are.
  work="$build/fuzz/corpus/$target"
  mkdir -p "$work"
  echo "fuzz: $target for ${seconds}s"
  if ! "$binary" -max_total_time="$seconds" -max_len=1048576 -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
      -artifact_prefix="$findings/$target-" "$work" "$seeds" >"$build/fuzz/$target.log" 2>&1; then
    echo "fuzz: $target found a problem; see $build/fuzz/$target.log and $findings/" >&2
    tail -n 40 "$build/fuzz/$target.log" >&2
    status=1
  else
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$build/fuzz/$target.log" | sed "s/^/fuzz: $target: /" || true
  fi
done
exit $status
