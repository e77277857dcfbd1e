#!/usr/bin/env bash
# Runs a test that needs tools a build can do without, or skips it: where one of them is not
# installed, one line names what is missing and the Debian package that brings it, and the exit
# status is 77, which CTest reports as skipped (SKIP_RETURN_CODE). scripts/install-deps.sh
# installs them all. The tests registered with NEEDS in tests/CMakeLists.txt run through this.
#
# Usage: needs_tools.sh PYTHON3 TOOL[,TOOL...] COMMAND [ARG...]
#   PYTHON3 is the Python that runs the test's scripts; the Python modules are looked for in it.
#   TOOL: snakemake, biopython, dendropy, mrbayes, iqtree, phylip, quicktree, pillow, imagemagick,
#   rsvg, libreoffice, pdftotext, emboss, clustalo, muscle, mafft.
set -euo pipefail
[ $# -ge 3 ] || {
  sed -n '7,10p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}
python3=$1
asked=",$2,"
shift 2

known=()
missing=()
# need TOOL WHAT PACKAGE PROBE...: when TOOL is asked for and PROBE fails, WHAT is missing.
need() {
  local tool=$1 what=$2 package=$3
  shift 3
  known+=("$tool")
  [[ $asked == *",$tool,"* ]] || return 0
  "$@" >/dev/null 2>&1 || missing+=("$what (Debian package $package)")
}
need snakemake snakemake snakemake command -v snakemake
need biopython Biopython python3-biopython "$python3" -c 'import Bio'
need dendropy DendroPy python3-dendropy "$python3" -c 'import dendropy'
need mrbayes MrBayes mrbayes command -v mb
need iqtree IQ-TREE iqtree command -v iqtree2
need phylip PHYLIP phylip command -v phylip
need quicktree quicktree quicktree command -v quicktree
need pillow Pillow python3-pil "$python3" -c 'import PIL'
need imagemagick ImageMagick imagemagick command -v convert
need rsvg rsvg-convert librsvg2-bin command -v rsvg-convert
need libreoffice "LibreOffice Writer" libreoffice-writer command -v soffice
need pdftotext pdftotext poppler-utils command -v pdftotext
need emboss "EMBOSS seqret" emboss command -v seqret
need clustalo "Clustal Omega" clustalo command -v clustalo
need muscle MUSCLE muscle command -v muscle
need mafft MAFFT mafft command -v mafft

for tool in ${asked//,/ }; do
  [[ " ${known[*]} " == *" $tool "* ]] || {
    echo "needs_tools: no such tool: $tool" >&2
    exit 2
  }
done
if [ ${#missing[@]} -gt 0 ]; then
  joined=$(printf ', %s' "${missing[@]}")
  echo "skipped: not installed: ${joined:2}"
  exit 77
fi
exec "$@"
