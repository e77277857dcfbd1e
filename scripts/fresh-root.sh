#!/usr/bin/env bash
# Runs a command on a clone of a repository inside a pristine Debian 12 root, as a newcomer's
# machine would be: nothing that was installed on this machine by hand is there, so a package
# that scripts/install-deps.sh forgets fails the command.
#
# Usage: scripts/fresh-root.sh REPO COMMAND
#   REPO     a git repository; its committed HEAD is cloned into /root/<name> of the fresh root
#            (root's home folder, closed to other users, as in a container)
#   COMMAND  run there with `bash -c`, as root
# The exit status is the command's, or 1 when the root could not be made.
#
# The root (Debian minbase plus git, make and ca-certificates, from this machine's own apt
# sources) is made once with mmdebstrap and kept as a tarball in ~/.cache/workbench-fresh-root/;
# every run unpacks a scratch copy. The command runs in a private mount and PID namespace, so its
# mounts and every process it leaves behind end with it; the scratch copy is removed on any exit.
set -euo pipefail

suite=bookworm

# -----------------------------------------------------------------------------------------------
# Inside the namespace: mount what a system needs, run the command, unmount on the way out.
if [ "${1:-}" = "--inside" ]; then
  root=$2
  mounted=()
  unmount_all() {
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
      umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" || true
    done
  }
  trap unmount_all EXIT
  mnt() {
    mount "$@"
    mounted+=("${!#}")
  }
  mnt -t proc proc "$root/proc"
  mnt -t sysfs -o ro sysfs "$root/sys"
  mnt --bind /dev "$root/dev"
  mnt --bind /dev/pts "$root/dev/pts"
  mnt -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$root/dev/shm"
  # In the background, so that a TERM reaches this shell's trap at once.
  chroot "$root" /usr/bin/env -i HOME=/root USER=root LOGNAME=root SHELL=/bin/bash \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 TERM=dumb \
    DEBIAN_FRONTEND=noninteractive ${CI:+CI=$CI} /bin/bash /root/.fresh-root-run.sh </dev/null &
  pid=$!
  trap 'kill -TERM "$pid" 2>/dev/null; exit 143' TERM INT HUP
  rc=0
  wait "$pid" || rc=$?
  exit "$rc"
fi

# -----------------------------------------------------------------------------------------------
[ $# -eq 2 ] || {
  sed -n '5,10p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}
[ "$(id -u)" -eq 0 ] || {
  echo "fresh-root: needs root (chroot, mount)" >&2
  exit 2
}
repo=$(cd "$1" && pwd)
command=$2
git -C "$repo" rev-parse --git-dir >/dev/null
self=$(readlink -f "${BASH_SOURCE[0]}")
say() { echo "fresh-root: $*"; }

# This machine's apt entries for the suite, as "deb URI SUITE COMPONENTS", from one-line and
# deb822 source files alike; the fresh root fetches from the same places.
apt_entries() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -e 's/#.*//' -e 's/\[[^]]*\]//' "$f" |
      awk '$1 == "deb" { c = ""; for (i = 4; i <= NF; i++) c = c " " $i; print $2, $3 c }'
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'function flush(  n, m, i, j, U, S) {
           if (types ~ /(^| )deb( |$)/ && enabled != "no") {
             n = split(uris, U, " "); m = split(suites, S, " ")
             for (i = 1; i <= n; i++) for (j = 1; j <= m; j++) print U[i], S[j], comps
           }
           types = uris = suites = comps = ""; enabled = "yes"
         }
         BEGIN { enabled = "yes" }
         /^[ \t]*#/ { next }
         /^[ \t]*$/ { flush(); next }
         /^[^ \t]/ { key = tolower($1); sub(/^[^:]*:[ \t]*/, "")
                     if (key == "types:") types = $0; else if (key == "uris:") uris = $0
                     else if (key == "suites:") suites = $0; else if (key == "components:") comps = $0
                     else if (key == "enabled:") enabled = tolower($0) }
         END { flush() }' "$f"
  done | awk -v s="$suite" '$2 == s || $2 == s "-updates" || $2 == s "-security" { print "deb", $0 }' | sort -u
}

scratch="" child="" partial=""
cleanup() {
  local rc=$?
  trap - EXIT INT TERM HUP
  if [ -n "$child" ] && kill -0 "$child" 2>/dev/null; then
    # The namespace's first process unmounts on TERM; KILL to unshare ends the whole namespace.
    pkill -TERM -P "$child" 2>/dev/null || true
    for _ in 1 2 3 4 5 6 7 8 9 10; do
      kill -0 "$child" 2>/dev/null || break
      sleep 1
    done
    kill -KILL "$child" 2>/dev/null || true
    wait "$child" 2>/dev/null || true
  fi
  [ -z "$partial" ] || rm -f "$partial"
  if [ -n "$scratch" ]; then
    # The mounts were private to the namespace; this only catches one left here by hand.
    awk -v d="$scratch/" 'index($5, d) == 1 { print $5 }' /proc/self/mountinfo | sort -r | xargs -r -n1 umount -l || true
    rm -rf --one-file-system "$scratch"
  fi
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# 1. The root file system, cached under a name that changes with what it is made of.
mapfile -t entries < <(apt_entries)
[ ${#entries[@]} -gt 0 ] || {
  echo "fresh-root: this machine has no apt source for $suite" >&2
  exit 1
}
aptopts=()
# A snapshot mirror needs its Release files taken past their expiry, here as on this machine.
if apt-config dump Acquire::Check-Valid-Until 2>/dev/null | grep -q '"false"'; then
  aptopts+=(--aptopt='Acquire::Check-Valid-Until "false"')
fi
include=git,make,ca-certificates
cache="$HOME/.cache/workbench-fresh-root"
key=$(printf '%s\n' "$suite" "$include" "${entries[@]}" "${aptopts[@]}" | sha256sum | cut -c1-12)
tarball="$cache/$suite-minbase-$key.tar"
mkdir -p "$cache"
start=$SECONDS
if [ ! -s "$tarball" ]; then
  command -v mmdebstrap >/dev/null || {
    echo "fresh-root: mmdebstrap is missing (scripts/install-deps.sh installs it)" >&2
    exit 1
  }
  say "making the $suite root file system"
  partial=$(mktemp "$cache/.partial-XXXXXX.tar")
  if ! unshare --mount --propagation private -- mmdebstrap --quiet --variant=minbase --include="$include" \
    "${aptopts[@]}" "$suite" "$partial" "${entries[@]}" >"$cache/mmdebstrap.log" 2>&1; then
    tail -n 30 "$cache/mmdebstrap.log" >&2
    echo "fresh-root: mmdebstrap failed" >&2
    exit 1
  fi
  mv "$partial" "$tarball"
  partial=""
  say "root file system made in $((SECONDS - start)) s"
fi

# 2. A scratch copy with the clone and the command.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/fresh-root.XXXXXX")
root="$scratch/root"
mkdir "$root"
tar -C "$root" --numeric-owner -xpf "$tarball"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
name=$(basename "$repo")
git clone -q --no-hardlinks "$repo" "$root/root/$name"
printf 'cd %q\nexec bash -c %q\n' "/root/$name" "$command" >"$root/root/.fresh-root-run.sh"
say "clone of $(git -C "$repo" log -1 --format=%h) ready after $((SECONDS - start)) s; running: $command"

# 3. The run, in its own mount and PID namespace; --kill-child ends it should unshare die.
run_start=$SECONDS
rc=0
unshare --mount --propagation private --pid --kill-child -- bash "$self" --inside "$root" </dev/null &
child=$!
wait "$child" || rc=$?
child=""
say "exit status $rc after $((SECONDS - run_start)) s: $command"
exit "$rc"
