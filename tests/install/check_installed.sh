#!/usr/bin/env bash
# Checks an installed suite as a user meets it: every tool runs from PATH (--version and the
# example that ends its --help, in a copy of its examples/ folder), opens its window module,
# has a valid desktop entry with its icon and a man page that shows the same example.
# Usage: check_installed.sh PREFIX EXAMPLES_DIR TOOLS_FILE (lines "tool" or "tool window", as
# the build writes them into tests/install/tools.txt)
set -euo pipefail
prefix=$1
examples=$2
tools=$3
export PATH="$prefix/bin:$PATH"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ulimit -c 0
failures=0
fail() {
  echo "FAIL $tool: $*"
  failures=$((failures + 1))
}

count=0
while read -r tool window <&3; do
  count=$((count + 1))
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
  if [ "$window" = window ]; then
    shown=$(QT_QPA_PLATFORM=kt-none "$tool" 2>&1 </dev/null) && fail "the window started without a platform"
    [[ $shown == *"platform plugin"* ]] || fail "the window module was not loaded: $shown"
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
done 3<"$tools"

echo "checked $count installed tools under $prefix: $failures failures"
[ "$failures" -eq 0 ]
