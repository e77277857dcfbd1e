#!/usr/bin/env bash
# How much of each parser the fuzzers' kept inputs reach: builds the fuzz targets with clang's
# source-based coverage, replays each target's kept corpus and seeds once, and prints per parser
# file the share of lines and branches reached. With --show FILE it prints FILE with the count of
# every line, to see which lines no input reaches.
#   scripts/fuzz-coverage.sh [NAME...]           every target unless named
#   scripts/fuzz-coverage.sh --show FILE NAME    one file's lines as target NAME reaches them
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_FUZZ_COVERAGE:-build-fuzz-coverage}

# The files each target is there to exercise.
declare -A parsers=(
  [fasta_fuzz]="lib/ktio/ktinput.cpp lib/ktSeq/ktSeq.cpp lib/ktSeq/ktSeqColumns.cpp"
  [numtext_fuzz]="lib/ktio/numtext.cpp"
  [bmp_reader_fuzz]="lib/ktImage/ktBmp.cpp"
  [skelby_engine_fuzz]="apps/skelby/MismatchEngine.cpp apps/skelby/MismatchMatrix.cpp"
  [skelby_floattext_fuzz]="apps/skelby/FloatText.cpp"
  [rtf_writer_fuzz]="lib/ktRE/TRichDocument.cpp lib/ktRE/RtfWriter.cpp lib/ktRE/SvgWriter.cpp lib/ktRE/MarkupOut.cpp"
  [score_file_fuzz]="apps/veltra/ScoreFile.cpp apps/veltra/TableText.cpp lib/kttf/kttf.cpp"
  [tf_file_fuzz]="apps/veltra/TFFile.cpp apps/veltra/TableText.cpp"
  [clustal_fuzz]="lib/ktSeq/ClustalReader.cpp lib/ktSeq/AlignFormat.cpp lib/ktSeq/AlignWriters.cpp"
  [stockholm_fuzz]="lib/ktSeq/StockholmReader.cpp lib/ktSeq/AlignFormat.cpp lib/ktSeq/AlignWriters.cpp"
  [phylip_fuzz]="lib/ktSeq/PhylipReader.cpp lib/ktSeq/AlignFormat.cpp"
  [nexus_fuzz]="lib/ktSeq/NexusReader.cpp lib/ktSeq/AlignFormat.cpp"
)

show=""
if [ "${1:-}" = "--show" ]; then
  show=$2
  shift 2
fi
targets=("$@")
[ ${#targets[@]} -gt 0 ] || for f in fuzz/*_fuzz.cpp; do targets+=("$(basename "$f" .cpp)"); done

flags="-fprofile-instr-generate -fcoverage-mapping"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DKT_FUZZ=ON -DKT_GUI=OFF -DKT_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
cmake --build "$build" --target "${targets[@]}" >/dev/null

for t in "${targets[@]}"; do
  inputs=()
  for d in "fuzz/corpus/$t" "fuzz/seeds/$t"; do [ -d "$d" ] && inputs+=("$d"); done
  rm -f "$build/$t".prof*
  LLVM_PROFILE_FILE="$build/$t.profraw" "$build/fuzz/$t" -runs=0 "${inputs[@]}" 2>"$build/$t-replay.log"
  llvm-profdata merge -sparse "$build/$t.profraw" -o "$build/$t.profdata"
  if [ -n "$show" ]; then
    llvm-cov show "$build/fuzz/$t" -instr-profile="$build/$t.profdata" | awk -v f="$show" '
      /^[^ |].*:$/ { on = index($0, f ":") > 0; next } on'
    continue
  fi
  count=0
  [ ${#inputs[@]} -eq 0 ] || count=$(find "${inputs[@]}" -type f | wc -l)
  echo "== $t ($count kept inputs)"
  # Per parser file, lines and branches: the share reached, and how many there are.
  llvm-cov report "$build/fuzz/$t" -instr-profile="$build/$t.profdata" |
    awk -v files="${parsers[$t]:-}" 'BEGIN { n = split(files, F, " "); for (i = 1; i <= n; i++) want[F[i]] = 1 }
      { name = $1; for (f in want) if (index(name, f) && length(name) - length(f) == index(name, f) - 1)
          printf "  %-34s lines %7s of %5d   branches %7s of %5d\n", f, $10, $8, $13, $11 }'
done
