// The literal yardstick as a program, for side-by-side timing with skelby:
// skelby_literal [-s STEP] [-w LENGTHS] [-t dna|protein] -o OUT IN.fas
// It checks nothing: give it what skelby accepts.
#include <CLI/CLI.hpp>
#include <iostream>

#include "Skelby.h"
#include "SkelbyLiteral.h"
#include "ktio/numtext.h"

int main(int argc, char** argv) {
  CLI::App app("Skelby's report, computed the literal way", "skelby_literal");
  std::string step = "1", lengths = "25", type = "dna", out, in;
  app.add_option("-s,--step", step);
  app.add_option("-w,--window", lengths);
  app.add_option("-t,--type", type)->check(CLI::IsMember({"dna", "protein"}));
  app.add_option("-o,--output", out)->required();
  app.add_option("input", in)->required();
  CLI11_PARSE(app, argc, argv);
  TSeqSet set;
  set.LoadFasta(in);
  const ADWord windowLengths =
      CharCount(',', lengths) > 0 ? skelby::ParseWindowLengths(lengths) : ADWord{TextToUInt32Low(lengths).value_or(0)};
  const auto seqType = type == "protein" ? skelby::TSeqType::Protein : skelby::TSeqType::Nucleotide;
  const Ttf report =
      skelby::literal::BuildMismatchReport(set, TextToUInt32Low(step).value_or(1), windowLengths, seqType);
  try {
    report.SaveToFile(out, false);
  } catch (const EInOutError& e) {
    std::cerr << "skelby_literal: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
