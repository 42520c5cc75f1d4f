#!/usr/bin/env bash
# Installs the Debian packages the build and tests need, and nothing that is already there.
# Safe to run again and again: each package is checked with dpkg first.
# `bootstrap.sh fuzz` adds the compiler and runtime of `make fuzz` (clang with libFuzzer).
set -euo pipefail

packages=(
  cmake ninja-build g++ make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libbullet-dev nlohmann-json3-dev libepoxy-dev libstb-dev fonts-dejavu-core fonts-quicksand
  xvfb xauth xdotool
)
if [ "${1:-}" = "fuzz" ]; then
  packages+=(clang libclang-rt-dev)
fi

missing=()
for package in "${packages[@]}"; do
  # Captured, not piped: with pipefail an early-exiting grep could make an installed package look missing.
  if [[ "$(dpkg -s "$package" 2>/dev/null)" != *"Status: install ok installed"* ]]; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "bootstrap: all ${#packages[@]} packages are installed"
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo_cmd=(sudo)
  else
    echo "bootstrap: missing packages (${missing[*]}) and no sudo to install them as $(id -un)" >&2
    exit 1
  fi
fi

echo "bootstrap: missing: ${missing[*]}"
echo "bootstrap: running: ${sudo_cmd[*]} apt-get update"
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
echo "bootstrap: running: ${sudo_cmd[*]} apt-get install -y --no-install-recommends ${missing[*]}"
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
