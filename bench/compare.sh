#!/usr/bin/env bash
# Every whole-program comparison in one go, printed as one table: per job our time, the floor
# (cp of the bytes our program wrote for that job), each other program that does the same job,
# the ratios and the peak memory. Each job is timed in one hyperfine run, its commands side by
# side; the inputs are made here with fixed seeds. Medians, which resist the other work of a
# shared machine better than means.
# Usage: compare.sh BUILD_DIR. RUNS: runs per command (5); JOBS: the jobs to run (all).
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
bin=$build/bin
runs=${RUNS:-5}
jobs=${JOBS:-nexus fasta gzip tindra tindra-wide skelby skelby-j veltra veltra-sizes pellow}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seqboot=/usr/lib/phylip/bin/seqboot
# ImageMagick itself, not a wrapper in front of it.
magick=$(readlink -f /usr/bin/convert)

for tool in hyperfine seqret seqmagick seqkit boxshade "$seqboot" "$magick"; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/install-deps.sh" >&2; exit 1; }
done

cd "$work"
printf '%s\n' "$(nproc) cores; load average before: $(cut -d' ' -f1-3 /proc/loadavg)" > machine.txt

# job NAME RUNS LABEL COMMAND [LABEL COMMAND ...]: times the commands side by side, then runs
# each once more under GNU time for its peak memory. A label starts with "ours", "floor" or
# "peer"; "floor" is cp of our output.
count=0
outputs="o.* c.* seqret.* seqmagick.* seqkit.* b.rtf m.bmp sb*/outfile vs-*/o.rtf vs-*/c.rtf"
job() {
  local name=$1 n=$2 k=$((++count))
  shift 2
  local args=() labels=() commands=()
  while [ $# -gt 0 ]; do
    labels+=("$1")
    commands+=("$2")
    args+=(-n "$1" "$2")
    shift 2
  done
  echo "== $name" >&2
  printf '%s\n' "$name" > "$k.name"
  # Every command writes a new file, as cp of our output does: none replaces one of an earlier run.
  hyperfine --runs "$n" --warmup 1 --prepare "rm -f $outputs" --export-json "$k.json" "${args[@]}" >/dev/null 2>"$k.log"
  : > "$k.mem"
  for i in "${!labels[@]}"; do
    rm -f $outputs
    /usr/bin/time -f %M -o kb sh -c "${commands[$i]}" >/dev/null 2>&1
    printf '%s\t%s\n' "${labels[$i]}" "$(tail -1 kb)" >> "$k.mem"
  done
}

# tindra_job NAME SEQS COLUMNS REPLICATES: tindra and seqboot making the replicates of one
# alignment. seqboot reads sequential PHYLIP: a count line, then a name of ten characters and
# the sequence; its menu is answered: replicates, no progress report, plain terminal, accept,
# odd seed.
tindra_job() {
  local name=$1 seqs=$2 cols=$3 reps=$4
  "$build/bench/make_alignment" --seed 1 "t$seqs.fas" "$seqs" "$cols"
  mkdir -p "sb$seqs"
  awk -v n="$seqs" -v c="$cols" 'BEGIN { print n, c } /^>/ { name = sprintf("s%-9d", ++i); next } { print name $0 }' \
    "t$seqs.fas" > "sb$seqs/infile"
  printf 'R\n%s\n2\n0\nY\n5\n' "$reps" > "sb$seqs/answers"
  "$bin/tindra" -l "$cols" -n "$reps" -o "t$seqs-out.fas" "t$seqs.fas"
  job "$name" "$runs" \
    "ours: tindra" "$bin/tindra -l $cols -n $reps -o o.fas t$seqs.fas" \
    "floor: cp" "cp t$seqs-out.fas c.fas" \
    "peer: seqboot" "cd sb$seqs && $seqboot < answers"
}

for j in $jobs; do
  case $j in
    nexus | fasta | gzip)
      [ -e q.fas ] || {
        "$build/bench/make_alignment" --width 60 --seed 1 --gap-columns 0.01 q.fas 1000 30000
        gzip -6 -c q.fas > q.fas.gz
        "$bin/quarvo" -g -o q.nex q.fas
        "$bin/quarvo" -o q-out.fas q.fas
      } ;;&
    nexus)
      job "quarvo -g to NEXUS, 1,000 x 30,000" "$runs" \
        "ours: quarvo -g" "$bin/quarvo -g -o o.nex q.fas" \
        "floor: cp" "cp q.nex c.nex" \
        "peer: seqret" "seqret -auto -sequence q.fas -outseq seqret.nex -osformat nexusnon" \
        "peer: seqmagick" "seqmagick convert --output-format nexus --alphabet dna q.fas seqmagick.nex" ;;
    fasta)
      job "quarvo to FASTA, 1,000 x 30,000" "$runs" \
        "ours: quarvo" "$bin/quarvo -o o.fas q.fas" \
        "floor: cp" "cp q-out.fas c.fas" \
        "peer: seqret" "seqret -auto -sequence q.fas -outseq seqret.fas -osformat fasta" \
        "peer: seqmagick" "seqmagick convert q.fas seqmagick.fas" \
        "peer: seqkit seq" "seqkit seq -w 0 -o seqkit.fas q.fas" ;;
    gzip)
      job "quarvo on the .gz to FASTA" "$runs" \
        "ours: quarvo" "$bin/quarvo -o o.fas q.fas.gz" \
        "floor: cp" "cp q-out.fas c.fas" \
        "peer: seqkit seq" "seqkit seq -w 0 -o seqkit.fas q.fas.gz" \
        "peer: zcat alone" "zcat q.fas.gz" ;;
    tindra) tindra_job "tindra, 100 replicates of 200 x 20,000" 200 20000 100 ;;
    tindra-wide) tindra_job "tindra, 13 replicates of 1,000 x 30,000" 1000 30000 13 ;;
    skelby)
      [ -e skelby-in.fas ] || "$build/bench/make_alignment" --seed 1 skelby-in.fas 50 30000
      "$bin/skelby" -s 1 -w 200 -o s-out.txt skelby-in.fas 2>/dev/null
      job "skelby -s 1 -w 200, 50 x 30,000, to a file" "$runs" \
        "ours: skelby -j 1" "$bin/skelby -s 1 -w 200 -j 1 -o o.txt skelby-in.fas" \
        "ours: skelby -j 15" "$bin/skelby -s 1 -w 200 -j 15 -o o.txt skelby-in.fas" \
        "floor: cp" "cp s-out.txt c.txt" ;;
    skelby-j)
      [ -e skelby-in.fas ] || "$build/bench/make_alignment" --seed 1 skelby-in.fas 50 30000
      args=()
      for t in 1 2 4 8 15; do args+=("ours: skelby -j $t" "$bin/skelby -s 1 -w 200 -j $t -o /dev/null skelby-in.fas"); done
      job "skelby -s 1 -w 200, 50 x 30,000, to /dev/null" "$runs" "${args[@]}" ;;
    veltra)
      "$build/bench/make_alignment" --seed 1 --gap-columns 0.05 v.fas 149 10000
      python3 "$here/veltra/make_inputs.py" --sites 1490 --sets 5 --windows 2000 v.fas v-scores.txt v-sites.txt
      python3 "$here/veltra/to_clustal.py" v.fas v.aln
      "$bin/veltra" -o v-out.rtf v.fas v-scores.txt v-sites.txt
      job "veltra to RTF, 149 x 10,000 (the most BoxShade takes)" "$runs" \
        "ours: veltra" "$bin/veltra -o o.rtf v.fas v-scores.txt v-sites.txt" \
        "floor: cp" "cp v-out.rtf c.rtf" \
        "peer: boxshade" "boxshade -in=v.aln -out=b.rtf -dev=4 -def -dna" ;;
    veltra-sizes)
      # Peak memory against the input and output on the shapes of many small items.
      for c in sets ascending descending stack records; do
        python3 "$here/veltra/make_cases.py" "$c" "vs-$c"
        "$bin/veltra" -o "vs-$c/out.rtf" "vs-$c/aln.fas" "vs-$c/scores.txt" "vs-$c/sites.txt" 2>/dev/null || true
        du -cb "vs-$c"/aln.fas "vs-$c"/scores.txt "vs-$c"/sites.txt "vs-$c"/out.rtf | tail -1 | cut -f1 > "vs-$c/bytes"
        job "veltra, size case $c" 1 \
          "ours: veltra" "$bin/veltra -o vs-$c/o.rtf vs-$c/aln.fas vs-$c/scores.txt vs-$c/sites.txt" \
          "floor: cp" "cp vs-$c/out.rtf vs-$c/c.rtf"
        printf 'veltra, size case %s\t%s\n' "$c" "$(cat "vs-$c/bytes")" >> sizes.txt
        rm -rf "vs-$c"
      done ;;
    pellow)
      python3 "$here/pellow/make_input.py" p.bmp 4000 4000
      "$bin/pellow" --frame-size 20 --minor -o p-out.bmp p.bmp
      job "pellow, frame 20 on 4000 x 4000" "$runs" \
        "ours: pellow" "$bin/pellow --frame-size 20 --minor -o o.bmp p.bmp" \
        "floor: cp" "cp p-out.bmp c.bmp" \
        "peer: ImageMagick convert" "$magick p.bmp -border 20 m.bmp" ;;
    *) echo "unknown job $j" >&2; exit 2 ;;
  esac
done
printf '%s\n' "load average after: $(cut -d' ' -f1-3 /proc/loadavg)" >> machine.txt

python3 - $jobs <<'PY'
import glob, json, os

def ms(s):
    return f"{s * 1000:,.0f} ms" if s >= 0.1 else f"{s * 1000:,.1f} ms"

def mb(kb):
    return f"{int(kb) / 1024:,.0f} MB"

sizes = dict(l.rstrip("\n").split("\t") for l in open("sizes.txt")) if os.path.exists("sizes.txt") else {}
print(open("machine.txt").read().replace("\n", "; ").rstrip("; "))
print()
print("| job | ours | floor (cp of our output) | ours / floor | others (their time / ours) | peak memory |")
print("|:---|---:|---:|---:|:---|:---|")
speedups = []
for k in sorted(int(p[:-5]) for p in glob.glob("*.json")):
    name = open(f"{k}.name").read().strip()
    results = json.load(open(f"{k}.json"))["results"]
    memory = dict(l.rstrip("\n").split("\t") for l in open(f"{k}.mem"))
    median = {r["command"]: r["median"] for r in results}
    floor = next((v for k, v in median.items() if k.startswith("floor")), None)
    ours = [(k[len("ours: "):], v) for k, v in median.items() if k.startswith("ours")]
    peers = [(k[len("peer: "):], v) for k, v in median.items() if k.startswith("peer")]
    if name.endswith("to /dev/null"):
        one = ours[0][1]
        speedups.append(", ".join(f"{k}: {ms(v)} ({one / v:.2f} x)" for k, v in ours))
    mem = "; ".join(f"{k.split(': ', 1)[1]} {mb(v)}" for k, v in memory.items() if not k.startswith("floor"))
    if name in sizes:
        ours_kb = int(memory["ours: veltra"])
        mem += f" ({ours_kb * 1024 / int(sizes[name]):.2f} x input + output)"
    for i, (label, t) in enumerate(ours):
        others = ", ".join(f"{p} {ms(v)} ({v / t:.1f} x)" for p, v in peers) if i == 0 else ""
        ratio = f"{t / floor:.2f}" if floor else ""
        print(f"| {name if i == 0 else ''} ({label}) | {ms(t)} | {ms(floor) if floor else ''} | {ratio} | {others} | "
              f"{mem if i == 0 else ''} |")
for s in speedups:
    print(f"\nskelby to /dev/null, speed-up over -j 1: {s}")
PY
