#!/usr/bin/env bash
# Installs what the build, the tests, the demo, the benchmarks and the package need. Safe to run
# again: it only calls apt-get when a package is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  libgtest-dev libgmock-dev googletest
  libcli11-dev libbenchmark-dev
  clang clang-format libclang-rt-14-dev
  fonts-urw-base35 fonts-liberation2 fonts-dejavu-core fonts-dejavu-extra
  python3 python3-pil python3-biopython imagemagick
  hyperfine time snakemake
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
