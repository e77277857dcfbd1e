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
case $(sed -n 's/^KT_GUI:BOOL=//p' "$build/CMakeCache.txt") in
  ON | TRUE | 1 | YES) gui=ON ;;
  *) gui=OFF ;;
esac
mapfile -t tools < <(ls "$root/usr/bin")
bash "$top/tests/install/check_installed.sh" "$root/usr" "$top/examples" "$gui" "${tools[@]}"

lintian --fail-on error "$deb"
