// Writes a random DNA alignment as FASTA for the whole-program benchmarks:
// make_alignment [--width N] [--seed S] [--gap-columns FRACTION] OUT SEQS COLUMNS
// Sequences descend from one random ancestor with point changes, runs of gaps and a few
// ambiguity codes (what real alignments look like), optionally with columns of gaps only.
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>

#include "RandomAlignment.h"

int main(int argc, char** argv) {
  CLI::App app("Writes a random DNA alignment as FASTA", "make_alignment");
  std::string out;
  std::uint32_t seqs = 0, columns = 0, width = 0;
  std::uint64_t seed = 1;
  double gapColumns = 0;
  app.add_option("-w,--width", width, "Residues per line, 0 for one line per sequence")->capture_default_str();
  app.add_option("--seed", seed, "Seed of the generator")->capture_default_str();
  app.add_option("--gap-columns", gapColumns, "Fraction of the columns that are gaps in every sequence")
      ->check(CLI::Range(0.0, 1.0))
      ->capture_default_str();
  app.add_option("out", out, "FASTA file to write")->required();
  app.add_option("seqs", seqs, "Number of sequences")->required();
  app.add_option("columns", columns, "Number of columns")->required();
  CLI11_PARSE(app, argc, argv);

  TAlignmentMix mix = kRealisticMix;
  mix.GapColumn = gapColumns;
  const TSeqSet set = RandomAlignment(seqs, columns, seed, mix);
  std::ofstream file(out, std::ios::binary);
  for (const TSeq& seq : set.Seqs) {
    file << '>' << seq.Name << '\n';
    const std::size_t line = width > 0 ? width : std::max<std::size_t>(seq.Seq.size(), 1);
    for (std::size_t at = 0; at < seq.Seq.size(); at += line) file << seq.Seq.substr(at, line) << '\n';
  }
  if (!file.flush()) {
    std::cerr << "make_alignment: cannot write " << out << '\n';
    return 1;
  }
  return 0;
}
