#!/usr/bin/env bash
# Checks an installed suite as a user meets it: every tool runs from PATH (--version and the
# example that ends its --help, in a copy of its examples/ folder), opens its window module,
# has a valid desktop entry with its icon and a man page that shows the same example.
# Usage: check_installed.sh PREFIX EXAMPLES_DIR ON|OFF (windows built) TOOL...
set -euo pipefail
prefix=$1
examples=$2
gui=$3
shift 3
export PATH="$prefix/bin:$PATH"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ulimit -c 0
failures=0
fail() {
  echo "FAIL $tool: $*"
  failures=$((failures + 1))
}

for tool in "$@"; do
  [ "$(command -v "$tool")" = "$prefix/bin/$tool" ] || fail "not found on PATH in $prefix/bin"
  version=$("$tool" --version) || fail "--version failed"
  [ "${version%% *}" = "$tool" ] || fail "--version printed '$version'"

  # The last line of the usage is the example; its output is the file after -o.
  example=$("$tool" --help | tail -n 1 | sed 's/^ *//')
  [[ $example == "$tool "* ]] || fail "--help does not end with an example: '$example'"
  output=$(sed -n 's/.* -o \([^ ]*\).*/\1/p' <<<"$example")
  if [ -d "$examples/$tool" ]; then
    cp -r "$examples/$tool" "$work/$tool"
    (cd "$work/$tool" && bash -c "$example") >"$work/$tool.log" 2>&1 || fail "'$example' failed: $(cat "$work/$tool.log")"
    [ -s "$work/$tool/$output" ] || fail "'$example' wrote no $output"
  else
    fail "no folder $examples/$tool to run '$example' in"
  fi

  # Without arguments the program opens its window: with a platform that does not exist, Qt
  # itself refuses, which shows that the module was found and loaded.
  if [ "$gui" = ON ]; then
    window=$(QT_QPA_PLATFORM=kt-none "$tool" 2>&1 </dev/null) && fail "the window started without a platform"
    [[ $window == *"platform plugin"* ]] || fail "the window module was not loaded: $window"
  fi

  entry="$prefix/share/applications/$tool.desktop"
  desktop-file-validate "$entry" || fail "desktop-file-validate refused $entry"
  exec_name=$(sed -n 's/^Exec=//p' "$entry")
  [ "$exec_name" = "$tool" ] || fail "the desktop entry runs '$exec_name'"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -s "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no icon $icon.svg"

  page="$prefix/share/man/man1/$tool.1.gz"
  if gzip -t "$page" 2>/dev/null; then
    zcat "$page" | grep -q "^$tool \\\\- " || fail "$page has no NAME line"
    zcat "$page" | sed 's/\\-/-/g; s/\\f[BIR]//g' | grep -qxF "$example" || fail "$page lacks the example"
  else
    fail "no man page $page"
  fi
done

echo "checked $# installed tools under $prefix: $failures failures"
[ "$failures" -eq 0 ]
