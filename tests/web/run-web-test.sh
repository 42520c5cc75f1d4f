#!/usr/bin/env bash
# run-web-test.sh -- the browser smoke test: installs Chromium and playwright-core if they are missing,
# serves the web build on a free local port and drives the page as a touch phone; given the desktop binary,
# also compares seeded runs of both. Usage: run-web-test.sh BUILD_DIR [DESKTOP_BINARY]
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:?usage: run-web-test.sh BUILD_DIR}" && pwd)"
[ -f "$build/index.html" ] && [ -f "$build/grapnel.wasm" ] || { echo "web-test: no web build in $build (make web)" >&2; exit 1; }

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && command -v sudo >/dev/null 2>&1 && sudo_cmd=(sudo)
if ! command -v chromium >/dev/null 2>&1; then
  echo "web-test: installing chromium"
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends chromium
fi
# playwright-core drives the system browser; it downloads none of its own.
deps="$(dirname "$build")/web-test-deps"
if [ ! -d "$deps/node_modules/playwright-core" ]; then
  echo "web-test: installing playwright-core"
  mkdir -p "$deps"
  (cd "$deps" && npm install --no-audit --no-fund --silent playwright-core@1 >/dev/null)
fi

export NODE_PATH="$deps/node_modules" CHROMIUM="$(command -v chromium)"
node "$here/smoke.mjs" "$build"
if [ -n "${2:-}" ]; then node "$here/same-hash.mjs" "$build" "$2"; fi
