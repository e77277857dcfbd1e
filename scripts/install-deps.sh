#!/usr/bin/env bash
# Installs what the build, the tests, the demo, the benchmarks, the package and CI need. Safe to
# run again: it only calls apt-get when a package is missing. This is the one list: a program
# that any of those steps calls comes from a package named here or from Debian's essential base
# (scripts/check-deps.py checks that, and CI runs the two commands in a fresh Debian root).
set -euo pipefail

packages=(
  # the build: compiler, CMake with Ninja, Qt 6 Widgets and Svg (Skelby's chart window), the
  # command-line parser, the man pages made from --help; ccache lets the build folders of several
  # work trees share compiled objects
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-svg-dev libgl-dev
  libcli11-dev help2man gzip
  # reading gzip-compressed inputs
  zlib1g-dev
  # Veltra's view keeps its format runs in Abseil's B-tree
  libabsl-dev
  # the tests and the micro-benchmarks; clang builds the fuzz targets, llvm reports their coverage
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang clang-format libclang-rt-14-dev llvm
  # fonts the windows and the screenshots are drawn with
  fonts-urw-base35 fonts-liberation2 fonts-dejavu-core fonts-dejavu-extra
  # tests that read our outputs with other programs' readers, and the workflow example
  python3 python3-pil python3-biopython imagemagick snakemake
  # rsvg-convert draws Skelby's SVG chart and heatmap and Veltra's SVG for their checks, and the
  # README's picture of Veltra's
  librsvg2-bin
  # the tree builders and bootstrap programs that read our NEXUS, PHYLIP and distance matrices in
  # the tests
  mrbayes iqtree python3-dendropy phylip quicktree
  # the alignment formats: EMBOSS's seqret reads our Clustal and Stockholm back, and the aligners
  # write the files that every tool must read
  emboss clustalo muscle mafft
  # the workflow test on a one-node Slurm cluster: the scheduler, the node daemon, the accounting
  # daemon and its database, the MUNGE authentication they share
  slurm-wlm slurmdbd munge mariadb-server
  # LibreOffice converts Veltra's RTF to PDF and HTML for its check; pdftotext reads the PDF's word
  # boxes, pdftoppm draws the README's picture of it
  libreoffice-writer poppler-utils
  # whole-program benchmarks; the gzip one compares zlib with libdeflate and quarvo with seqkit;
  # bench/compare.sh times the programs that do the same jobs (seqret, seqboot and ImageMagick
  # above, seqmagick, BoxShade)
  hyperfine time
  libdeflate-dev seqkit
  seqmagick boxshade
  # make package: the deb, its computed dependencies, its desktop entries, lintian
  dpkg-dev desktop-file-utils lintian file
  # CI: the fresh Debian root the two commands are proven in
  mmdebstrap git ca-certificates
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
# Packages with a daemon (munge, mariadb-server, the Slurm ones) start it on install where nothing
# says otherwise. The tests start private ones of their own, on their own sockets and ports; a
# policy that refuses every start keeps the system's stopped while installing. A policy already in
# place (a container's) is left as it is.
policy=/usr/sbin/policy-rc.d
if [ ! -e "$policy" ]; then
  trap '"${sudo_cmd[@]}" rm -f "$policy"' EXIT
  printf '#!/bin/sh\n# install-deps: no service starts while packages install\nexit 101\n' |
    "${sudo_cmd[@]}" tee "$policy" >/dev/null
  "${sudo_cmd[@]}" chmod 755 "$policy"
fi
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
