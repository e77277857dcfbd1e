#!/usr/bin/env bash
# A private Slurm cluster of one node on this machine, for as long as a command runs: MUNGE, a
# MariaDB on a socket, the accounting daemon, the controller and the node daemon, each started
# here with its own configuration, pid file, log and state in a scratch folder and on ports that
# were free. Nothing of the system's is used or touched (no systemd, no /etc/slurm, no
# /run/munge), so a site's or the system's Slurm on the same machine does not interfere. On every
# exit the jobs still queued are cancelled, the daemons started here are stopped (by their pids)
# and the scratch folder is removed.
#
# Usage: slurm_cluster.sh COMMAND [ARG...]
#   COMMAND runs with SLURM_CONF naming the cluster's configuration, so that sbatch, srun,
#   squeue, sacct and sacctmgr talk to it; SLURM_ACCOUNT_NAME and SLURM_PARTITION_NAME name
#   the account the running user is in and the one partition (node `localhost`: this machine's
#   cores and memory). The exit status is COMMAND's; 77 when a program of the cluster is not
#   installed (scripts/install-deps.sh installs them).
#
#   bash tests/workflow/slurm_cluster.sh bash    # a shell on a cluster of one's own
set -euo pipefail
[ $# -gt 0 ] || {
  sed -n '10,17p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}
# The daemons are in sbin, which a user's PATH may lack.
PATH=$PATH:/usr/sbin:/sbin

missing=()
for p in munged mungekey mariadbd mariadb-install-db slurmdbd slurmctld slurmd slurmstepd sbatch srun \
  sacct sacctmgr scontrol squeue sinfo scancel python3; do
  command -v "$p" >/dev/null || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "slurm_cluster: skipped: not installed: ${missing[*]} (packages slurm-wlm, slurmdbd, munge," \
    "mariadb-server; scripts/install-deps.sh installs them)"
  exit 77
fi

user=$(id -un)
account=lab
partition=compute
cluster=kt
scratch=$(mktemp -d "${TMPDIR:-/tmp}/slurm.XXXXXX")
chmod 700 "$scratch"
daemons=() # "name pid", in the order started
say() { echo "slurm_cluster: $*"; }

stop_all() {
  local rc=$? i name pid
  trap - EXIT INT TERM HUP
  if [ -n "${SLURM_CONF:-}" ] && [ -e "$scratch/slurmctld.pid" ]; then
    scancel --quiet --user="$user" 2>/dev/null || true
    for _ in $(seq 30); do
      [ -z "$(squeue -h -o %i 2>/dev/null)" ] && break
      sleep 1
    done
  fi
  for ((i = ${#daemons[@]} - 1; i >= 0; i--)); do
    read -r name pid <<<"${daemons[i]}"
    kill -TERM "$pid" 2>/dev/null || continue
    for _ in $(seq 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.2
    done
    kill -KILL "$pid" 2>/dev/null && say "$name did not stop on TERM; killed"
    wait "$pid" 2>/dev/null || true
  done
  if [ "$rc" -ne 0 ] && [ "$rc" -ne 77 ] && [ -d "$scratch/log" ]; then
    for f in "$scratch"/log/*; do
      say "---- the last lines of $(basename "$f")"
      tail -n 25 "$f"
    done
  fi
  rm -rf "$scratch"
  exit "$rc"
}
trap stop_all EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# start NAME COMMAND...: starts a daemon that stays in the foreground, in the background, its
# messages in log/NAME.log; it is stopped on exit by that pid (the one its pid file holds).
start() {
  local name=$1
  shift
  "$@" >"$scratch/log/$name.log" 2>&1 &
  daemons+=("$name $!")
}

# wait_for WHAT COMMAND...: runs COMMAND until it succeeds, for at most a minute, and gives up
# at once when a daemon has stopped.
wait_for() {
  local what=$1 d
  shift
  for _ in $(seq 120); do
    "$@" >/dev/null 2>&1 && return 0
    for d in "${daemons[@]}"; do
      kill -0 "${d#* }" 2>/dev/null || {
        say "${d% *} stopped while waiting for $what"
        return 1
      }
    done
    sleep 0.5
  done
  say "$what did not come up"
  return 1
}

mkdir -p "$scratch"/{munge,db,log,state,spool}

# Three TCP ports nobody listens on: the controller's, the node daemon's, the accounting daemon's.
# They are free only until the daemons bind them, so they are drawn at random from below the
# kernel's ephemeral range: one from that range can be taken in between as the source port of any
# connection on the machine, and a cluster started beside this one rarely draws the same.
read -r ctld_port slurmd_port dbd_port < <(python3 -c '
import random, socket
lowest_ephemeral = int(open("/proc/sys/net/ipv4/ip_local_port_range").read().split()[0])
taken = []
while len(taken) < 3:
    s = socket.socket()
    try:
        s.bind(("", random.randrange(10000, max(lowest_ephemeral, 20000))))
        taken.append(s)
    except OSError:
        s.close()
print(*(s.getsockname()[1] for s in taken))')

# MUNGE: a key of our own and a daemon on a socket in the scratch folder.
munge_socket=$scratch/munge/munge.socket
mungekey --create --keyfile="$scratch/munge/munge.key"
start munged munged --foreground --force --socket="$munge_socket" --key-file="$scratch/munge/munge.key" \
  --pid-file="$scratch/munged.pid" --seed-file="$scratch/munge/munged.seed" --origin=127.0.0.1
wait_for munged test -S "$munge_socket"

# MariaDB: no network, only a socket in the scratch folder; the running user its administrator
# through the socket (no password).
db_socket=$scratch/mariadb.sock
as_user=()
[ "$(id -u)" -ne 0 ] || as_user=(--user=root)
mariadb-install-db --no-defaults --datadir="$scratch/db" "${as_user[@]}" --auth-root-authentication-method=socket \
  --skip-test-db --force >"$scratch/log/mariadb-install-db.log" 2>&1
start mariadbd mariadbd --no-defaults --datadir="$scratch/db" "${as_user[@]}" --socket="$db_socket" \
  --skip-networking --pid-file="$scratch/mariadbd.pid" --innodb-lock-wait-timeout=900
wait_for mariadbd test -S "$db_socket"

# Slurm: the controller, the node and the accounting daemon, all as the running user.
# This machine's cores and memory as the node daemon counts them, under our node's name.
cpus_and_memory=$(slurmd -C | sed -n '1s/^NodeName=[^ ]* //p')
export SLURM_CONF=$scratch/slurm.conf
cat >"$SLURM_CONF" <<EOF
ClusterName=$cluster
SlurmctldHost=localhost(127.0.0.1)
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
SlurmUser=$user
SlurmdUser=$user
AuthType=auth/munge
AuthInfo=socket=$munge_socket
CredType=cred/munge
StateSaveLocation=$scratch/state
SlurmdSpoolDir=$scratch/spool
SlurmctldPidFile=$scratch/slurmctld.pid
SlurmdPidFile=$scratch/slurmd.pid
# No cgroups: a container may have none to give.
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/linux
SelectType=select/cons_tres
SelectTypeParameters=CR_Core_Memory
SchedulerType=sched/backfill
MpiDefault=none
ReturnToService=2
MailProg=/bin/true
AccountingStorageType=accounting_storage/slurmdbd
AccountingStorageHost=127.0.0.1
# For the accounting daemon, the MUNGE socket is given here.
AccountingStoragePass=$munge_socket
AccountingStoragePort=$dbd_port
AccountingStorageEnforce=associations
NodeName=localhost NodeAddr=127.0.0.1 $cpus_and_memory State=UNKNOWN
PartitionName=$partition Nodes=localhost Default=YES MaxTime=INFINITE State=UP
EOF
# The node daemon sets up a cgroup plugin even when nothing uses it; named, it is not looked for
# in a /sys/fs/cgroup that a container may not have.
echo "CgroupPlugin=cgroup/v1" >"$scratch/cgroup.conf"
cat >"$scratch/slurmdbd.conf" <<EOF
AuthType=auth/munge
AuthInfo=socket=$munge_socket
DbdHost=localhost
DbdAddr=127.0.0.1
DbdPort=$dbd_port
SlurmUser=$user
PidFile=$scratch/slurmdbd.pid
StorageType=accounting_storage/mysql
StorageHost=localhost
StorageUser=$user
StorageLoc=slurm_acct_db
EOF
chmod 600 "$scratch/slurmdbd.conf"

# The database client library finds the socket through MYSQL_UNIX_PORT.
start slurmdbd env MYSQL_UNIX_PORT="$db_socket" slurmdbd -D
wait_for slurmdbd sacctmgr --noheader list cluster
sacctmgr --immediate add cluster "$cluster" >/dev/null
sacctmgr --immediate add account "$account" cluster="$cluster" description="workflow test" organization=kt >/dev/null
sacctmgr --immediate add user "$user" account="$account" cluster="$cluster" defaultaccount="$account" >/dev/null

start slurmctld slurmctld -D
wait_for slurmctld scontrol ping
start slurmd slurmd -D -N localhost
node_idle() { [ "$(sinfo -h -n localhost -o %t)" = idle ]; }
wait_for "the node" node_idle
say "up in $scratch: partition $partition, account $account, node localhost ($cpus_and_memory)"

export SLURM_ACCOUNT_NAME=$account SLURM_PARTITION_NAME=$partition
rc=0
"$@" || rc=$?
exit "$rc"
