#!/usr/bin/env bash
# `make package`: builds the suite's Debian package in BUILD_DIR, unpacks it into a scratch root
# (dpkg -x) and checks every tool there as the install test does, then runs lintian on it,
# which fails on an error and lists its warnings. Usage: package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
top=$(cd "$(dirname "$0")/.." && pwd)

rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(echo "$build"/*.deb)
echo "package: $deb"
dpkg-deb --field "$deb" Depends | sed 's/^/depends: /'

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
bash "$top/tests/install/check_installed.sh" "$root/usr" "$top/examples" "$build/tests/install/tools.txt"

lintian --fail-on error "$deb"
