#!/usr/bin/env bash
# Starts the game in a window, or explains how to run it headless when there is no display.
set -u
binary=$1; shift
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set)."
  echo "Run headless instead, for example:"
  echo "  $binary --headless --frames 600"
  echo "  $binary --automation --headless    (JSON commands on stdin, see README)"
  exit 1
fi
exec "$binary" "$@"
