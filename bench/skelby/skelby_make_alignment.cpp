// Writes a realistic random alignment for the whole-program benchmark:
// skelby_make_alignment SEQS COLUMNS SEED OUT.fas
#include <iostream>
#include <string>

#include "RandomAlignment.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: skelby_make_alignment SEQS COLUMNS SEED OUT.fas\n";
    return 2;
  }
  const TSeqSet set =
      RandomAlignment(static_cast<std::uint32_t>(std::stoul(argv[1])), static_cast<std::uint32_t>(std::stoul(argv[2])),
                      std::stoull(argv[3]), kRealisticMix);
  set.SaveFasta(argv[4], false);
  return 0;
}
