#!/usr/bin/env bash
# web-bootstrap.sh -- installs what the browser build needs: emscripten, googletest's sources, and Bullet
# built for wasm from Debian's source package (single precision, as the desktop library); with "test",
# also what its test needs: Chromium and playwright-core (into OUTDIR/node_modules). Safe to run again:
# each step is skipped when its result is already there. Usage: web-bootstrap.sh [OUTDIR [test]]
# (OUTDIR defaults to build/web-deps).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build/web-deps}"
mkdir -p "$out"

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then sudo_cmd=(sudo); else
    echo "web-bootstrap: need root (or sudo) to install packages" >&2; exit 1; fi
fi
apt_install() {
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$@"
}

updated=0
apt_update_once() {
  [ "$updated" = 1 ] && return
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
  updated=1
}
if ! command -v em++ >/dev/null 2>&1; then
  echo "web-bootstrap: installing emscripten"
  apt_update_once
  apt_install emscripten
fi
# The unit tests are built for wasm from googletest's sources.
if [ ! -f /usr/src/googletest/CMakeLists.txt ]; then
  echo "web-bootstrap: installing googletest's sources"
  apt_update_once
  apt_install googletest
fi
if [ "${2:-}" = test ]; then
  if ! command -v chromium >/dev/null 2>&1; then
    echo "web-bootstrap: installing chromium"
    apt_update_once
    apt_install chromium
  fi
  # playwright-core drives the system browser; it downloads none of its own.
  if [ ! -d "$out/node_modules/playwright-core" ]; then
    echo "web-bootstrap: installing playwright-core"
    (cd "$out" && npm install --no-audit --no-fund --no-save --silent playwright-core@1 >/dev/null)
  fi
fi
# emcc's JavaScript tools find Debian's node modules (acorn) only there.
export NODE_PATH=/usr/share/nodejs

library="$out/libbullet-wasm.a"
if [ -f "$library" ] && [ -d "$out/bullet-include" ]; then
  echo "web-bootstrap: Bullet for wasm is built ($library)"
  exit 0
fi

source_dir="$(find "$out" -maxdepth 1 -type d -name 'bullet-*' | head -n 1)"
if [ -z "$source_dir" ]; then
  # apt-get source needs a deb-src entry; Debian 12 lists its archives in debian.sources.
  if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
    echo "web-bootstrap: adding the deb-src entry for Debian's sources"
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/deb-src.sources >/dev/null
    "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
  fi
  echo "web-bootstrap: fetching Bullet's source package"
  (cd "$out" && apt-get source --download-only bullet >/dev/null && dpkg-source -x --no-check bullet_*.dsc >/dev/null)
  source_dir="$(find "$out" -maxdepth 1 -type d -name 'bullet-*' | head -n 1)"
fi
[ -n "$source_dir" ] || { echo "web-bootstrap: no Bullet source folder in $out" >&2; exit 1; }

echo "web-bootstrap: building Bullet for wasm from $source_dir"
objects=()
pids=()
for unit in btLinearMathAll btBulletCollisionAll btBulletDynamicsAll; do
  object="$out/$unit.o"
  em++ -O3 -DNDEBUG -fwasm-exceptions -w -I"$source_dir/src" -c "$source_dir/src/$unit.cpp" -o "$object" &
  objects+=("$object")
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done
rm -f "$library"
emar rcs "$library" "${objects[@]}"
rm -rf "$out/bullet-include"
cp -r "$source_dir/src" "$out/bullet-include"
echo "web-bootstrap: built $library"
