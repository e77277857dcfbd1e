#!/usr/bin/env bash
# Installs the build into a scratch prefix, as `cmake --install build --prefix P` does, and
# checks what landed there. Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
bash "$source/tests/install/check_installed.sh" "$prefix" "$source/examples" "$build/tests/install/tools.txt"
