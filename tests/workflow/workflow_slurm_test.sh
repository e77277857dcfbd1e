#!/usr/bin/env bash
# Runs examples/workflow on a Slurm cluster through its profile, with the README's cluster
# command and three shards per tool: every shard an sbatch job, the joins where snakemake runs.
# Run inside tests/workflow/slurm_cluster.sh (it exports SLURM_CONF, SLURM_ACCOUNT_NAME and
# SLURM_PARTITION_NAME).
#   1. The joined files equal one run of each tool, byte for byte; the run submitted the six
#      shard jobs and no other, and the accounting has each COMPLETED with the cores its rule
#      asked for.
#   2. A shard job that finds no program on its node fails, and fails again on the profile's one
#      retry: the workflow stops naming that job, writes no joined file and keeps the finished
#      shards; once the program is back a second run completes with that one shard job only.
#      (The queue decides the order: the jobs wait while the partition is down, all but the
#      doomed one are held, and they are released when it has failed twice. A vanished input
#      would do as well but slowly: the job waits the profile's latency-wait for it first.)
# Usage: workflow_slurm_test.sh SNAKEMAKE BIN_DIR SOURCE_DIR
set -euo pipefail
snakemake=$1
src=$3
: "${SLURM_CONF:?run inside slurm_cluster.sh}"
work=$(mktemp -d)
background="" # a run in the background; should the test end first, an interrupt makes it cancel its jobs
trap '[ -z "$background" ] || { kill -INT "$background" && wait "$background"; } 2>/dev/null; rm -rf "$work"' EXIT
# Snakemake keeps the workflow's sources in the user's cache folder: in the test's own instead.
export XDG_CACHE_HOME=$work/cache
# Snakemake's Slurm executor asks sacctmgr for the accounts of $USER.
export USER=${USER:-$(id -un)}
partition=$SLURM_PARTITION_NAME

# The programs by links in a folder of the test's own, where one can be taken away.
bin=$work/bin
mkdir "$bin"
ln -s "$(cd "$2" && pwd)"/{skelby,tindra} "$bin"/
alignment=$src/examples/skelby/alignment.fas
skelby="-s 3 -w 40,7"
tindra="-l 50 -n 7 --seed 99"
# shellcheck disable=SC2086 # the options are words
"$bin/skelby" $skelby -o "$work/report.txt" "$alignment"
# shellcheck disable=SC2086
"$bin/tindra" $tindra -o "$work/replicates.fas" "$alignment"
# Two cores for a Skelby shard where the node has them (the profile asks for 8).
cpus=$(sinfo -h -p "$partition" -o %c | head -n1)
threads=$((cpus >= 2 ? 2 : 1))

# workflow OUT: the README's cluster command with this cluster's account and partition.
workflow() {
  exec "$snakemake" -s "$src/examples/workflow/Snakefile" --profile "$src/examples/workflow/profiles/slurm" \
    --directory "$work" --set-threads skelby_shard="$threads" \
    --config alignment="$alignment" bin="$bin" out="$work/$1" shards=3 skelby="$skelby" tindra="$tindra" \
    --default-resources slurm_account="$SLURM_ACCOUNT_NAME" slurm_partition="$partition"
}
# cluster_jobs [IDS]: every job of the cluster, or those of IDS (by commas), as
# ID|RULE|STATE|CPUS, in the order submitted.
cluster_jobs() {
  sacct -X -n -P -S 2000-01-01 ${1:+-j "$1"} -o JobID,JobName%100,State,AllocCPUS |
    sed -E 's/\|snakejob_(.*)_[0-9]+\|/|\1|/'
}
# submitted LOG: the Slurm jobs that a run's log names as submitted, by commas.
submitted() {
  sed -n 's/.* has been submitted with SLURM jobid \([0-9]*\) .*/\1/p' "$1" | paste -sd,
}
# settled IDS: the accounting has the whole record of every job of IDS, each in a final state.
# It hears of a job from the controller seconds after the queue does: when a run ends, a job that
# the queue has seen COMPLETED may be missing there yet, still PENDING or RUNNING, or a bare
# "allocation" that lacks the job's name.
settled() {
  local final
  final=$(sacct -X -n -P -S 2000-01-01 -j "$1" -o JobName%100,State |
    grep -cE '^snakejob_.*\|(COMPLETED|FAILED|CANCELLED( by [0-9]+)?|TIMEOUT|OUT_OF_MEMORY|NODE_FAIL|BOOT_FAIL|DEADLINE|PREEMPTED)$')
  [ "$final" -eq "$(tr , '\n' <<<"$1" | wc -l)" ]
}
# run_jobs N LOG: the jobs that run N submitted, as cluster_jobs gives them, once the accounting
# has them all in their final states.
run_jobs() {
  local ids
  ids=$(submitted "$2")
  [ -n "$ids" ] || fail "run $1 submitted no job"
  until_true "the accounting of run $1's jobs $ids" settled "$ids"
  cluster_jobs "$ids"
}
fail() {
  echo "FAIL: $*"
  exit 1
}
# until_true WHAT COMMAND...: runs COMMAND until it succeeds, for at most two minutes.
until_true() {
  local what=$1
  shift
  for _ in $(seq 240); do
    "$@" && return 0
    sleep 0.5
  done
  fail "$what: not within two minutes"
}
# batch_job_of RULE:WILDCARDS: the queued job that runs that rule for those wildcards.
batch_job_of() {
  local id
  for id in $(squeue -h -o %i); do
    scontrol write batch_script "$id" - | grep -q -- "--target-jobs '$1'" && echo "$id"
  done
}

# 1. Every shard a Slurm job; the joins equal the single runs.
(workflow out) >"$work/run1.log" 2>&1 || {
  cat "$work/run1.log"
  fail "the workflow did not complete on the cluster"
}
cmp "$work/out/report.txt" "$work/report.txt"
cmp "$work/out/replicates.fas" "$work/replicates.fas"
run_jobs 1 "$work/run1.log" | tee "$work/jobs1"
expected=$(printf '%s\n' "skelby_shard|COMPLETED|$threads"{,,} "tindra_shard|COMPLETED|1"{,,})
seen=$(cut -d'|' -f2- "$work/jobs1" | sort)
[ "$seen" = "$expected" ] ||
  fail "the run's jobs are not the six shards, each COMPLETED with its cores"

# 2. A failing shard job stops the workflow; a second run completes with it alone.
scontrol update PartitionName="$partition" State=DOWN
(workflow out2) >"$work/run2.log" 2>&1 &
background=$!
six_queued() {
  kill -0 "$background" 2>/dev/null || {
    cat "$work/run2.log"
    fail "the workflow ended before its jobs were queued"
  }
  [ "$(squeue -h -t PD -o %i | wc -l)" -eq 6 ]
}
until_true "six shard jobs queued" six_queued
doomed=$(batch_job_of skelby_shard:k=2)
[ -n "$doomed" ] || fail "no queued job runs the second Skelby shard"
held=$(squeue -h -o %i | grep -vx "$doomed" | paste -sd,)
scontrol hold "$held"
mv "$bin/skelby" "$work/skelby.away"
scontrol update PartitionName="$partition" State=UP
failed_twice() {
  local failed
  failed=$(cluster_jobs | grep -c -F '|skelby_shard|FAILED|')
  [ "$failed" -eq 2 ]
}
until_true "the shard job and its retry failed" failed_twice
mv "$work/skelby.away" "$bin/skelby"
scontrol release "$held"
rc=0
wait "$background" || rc=$?
background=""
cat "$work/run2.log"
[ "$rc" -ne 0 ] || fail "the workflow reported success with a failed shard"
grep -q "SLURM-job '$doomed' failed" "$work/run2.log" || fail "the failed job $doomed is not named"
grep -A8 '^Error in rule skelby_shard:' "$work/run2.log" | grep -q "output: $work/out2/shards/report.2.txt" ||
  fail "the failed rule's error does not name its shard"
grep -q "$bin/skelby: No such file or directory" "$work/.snakemake/slurm_logs/rule_skelby_shard/$doomed.log" ||
  fail "the job's log does not say what went wrong"
for f in report.txt replicates.fas; do
  [ ! -e "$work/out2/$f" ] || fail "$f joined despite a failed shard"
done
for f in report.1.txt report.3.txt replicates.1.fas replicates.2.fas replicates.3.fas; do
  [ -s "$work/out2/shards/$f" ] || fail "the finished shard $f is gone"
done
(workflow out2) >"$work/run3.log" 2>&1 || {
  cat "$work/run3.log"
  fail "the second run did not complete"
}
run_jobs 3 "$work/run3.log" | tee "$work/jobs3"
seen=$(cut -d'|' -f2- "$work/jobs3")
[ "$seen" = "skelby_shard|COMPLETED|$threads" ] ||
  fail "the second run did more than the failed shard again"
cmp "$work/out2/report.txt" "$work/report.txt"
cmp "$work/out2/replicates.fas" "$work/replicates.fas"
echo "workflow on Slurm: the shard jobs joined equal the single runs; a failed shard stops the workflow and is run alone again"
