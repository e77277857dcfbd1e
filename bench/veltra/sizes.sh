#!/usr/bin/env bash
# Veltra at size: the input shapes of make_cases.py, each run headless to RTF, timed and with its
# peak memory (GNU time). With a second program (an older build of veltra), both run side by side
# on the same inputs, one case after the other, so that their figures compare.
# Usage: sizes.sh BUILD_DIR [OTHER_VELTRA]. CASES (all), LIMIT (seconds a run may take, 300),
# DEEP_MEMORY (the address-space limit of the case "deep" in KB, 8000000: it must be refused
# well before that).
set -euo pipefail
build=$(cd "$1" && pwd)
other=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
cases=${CASES:-sets10k sets ascending descending stack records empty-scores empty-sites big deep}
limit=${LIMIT:-300}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

programs=("$build/bin/veltra")
[ -n "$other" ] && programs=("$other" "${programs[@]}")

printf '%-13s %-28s %9s %11s %12s %s\n' case program seconds "peak MB" "output MB" exit
for c in $cases; do
  dir="$work/$c"
  python3 "$here/make_cases.py" --make-alignment "$build/bench/make_alignment" "$c" "$dir"
  input=$(du -cb "$dir/aln.fas" "$dir/scores.txt" "$dir/sites.txt" | tail -1 | cut -f1)
  for p in "${programs[@]}"; do
    memory=unlimited
    [ "$c" = deep ] && memory=${DEEP_MEMORY:-8000000}
    set +e
    (
      ulimit -v "$memory"
      /usr/bin/time -f "%e %M" -o "$work/time" timeout "$limit" "$p" -o "$dir/out.rtf" \
        "$dir/aln.fas" "$dir/scores.txt" "$dir/sites.txt" 2> "$work/err"
    )
    status=$?
    set -e
    read -r seconds kb < <(tail -1 "$work/time")
    [ "$status" = 124 ] && seconds=">$limit"
    output=$(stat -c %s "$dir/out.rtf" 2>/dev/null || echo 0)
    # The messages shown, each once with how often.
    message=$({ grep -v '^Command' "$work/err" || true; } | sort | uniq -c | sort -rn | head -2 | tr -s ' ' | tr '\n' ';')
    printf '%-13s %-28s %9s %11.1f %12.1f %s %s\n' "$c" "$(basename "$(dirname "$(dirname "$p")")")/$(basename "$p")" \
      "$seconds" "$(awk "BEGIN { print $kb / 1024 }")" "$(awk "BEGIN { print $output / 1048576 }")" "$status" "$message"
    if [ "$c" = big ]; then
      larger=$((input > output ? input : output))
      echo "  big: input $input bytes, output $output bytes, peak / larger of the two:" \
        "$(awk "BEGIN { printf \"%.2f\", $kb * 1024 / $larger }")"
    fi
    # Both programs must write the same bytes, but for the page and tab stop that the RTF has
    # carried since it is laid out for word processors.
    if [ -e "$dir/first.rtf" ]; then
      for f in first out; do
        sed -E -e '/^\\paperw[0-9]+.*\\landscape$/d' -e 's/^\\pard\\plain\\tx[0-9]+/\\pard\\plain/' \
          "$dir/$f.rtf" > "$dir/$f.cmp"
      done
      if cmp -s "$dir/first.cmp" "$dir/out.cmp"; then echo "  same bytes as before"; else echo "  OUTPUTS DIFFER"; fi
      rm -f "$dir/first.cmp" "$dir/out.cmp"
      rm -f "$dir/first.rtf" "$dir/out.rtf"
    elif [ "$status" = 0 ] || [ "$status" = 1 ]; then
      mv -f "$dir/out.rtf" "$dir/first.rtf" 2>/dev/null || true
    fi
  done
  rm -rf "$dir"
done
