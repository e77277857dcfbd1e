#include "QuarvoHeadless.h"

#include "Quarvo.h"
#include "ktcli/Headless.h"
#include "ktio/FormatByName.h"

namespace quarvo {

namespace {
// The format named by the output's extension; empty when it names none.
std::string FormatOfName(const std::string& out) {
  return std::string(FormatByName<std::string_view>(out, {{".nex", "nexus"},
                                                          {".nexus", "nexus"},
                                                          {".nxs", "nexus"},
                                                          {".fas", "fasta"},
                                                          {".fasta", "fasta"},
                                                          {".fa", "fasta"}})
                         .value_or(""));
}
}  // namespace

int RunHeadless(int argc, char** argv) {
  CLI::App app(kDescription, "quarvo");
  std::string format;
  std::string type = "dna";
  bool removeGaps = false;
  bool quoteNames = false;
  std::string out;
  std::vector<std::string> inputs;
  app.add_option("-f,--format", format, "Output format (default: from OUT's extension)")
      ->check(CLI::IsMember({"nexus", "fasta"}));
  app.add_option("-t,--type", type, "Sequence type written into NEXUS")->check(CLI::IsMember({"dna", "protein"}));
  app.add_flag("-g,--remove-gap-columns", removeGaps, "Remove the columns that hold only gaps");
  app.add_flag("-q,--quote-names", quoteNames,
               "NEXUS only: names with blanks or punctuation in single quotes, for NEXUS readers that need it");
  app.add_option("-o,--output", out, "Output file, - for standard output")->required()->check(ktcli::NotEmpty());
  app.add_option("inputs", inputs,
                 "FASTA files, loaded in this order: plain or gzip-compressed, - for standard input (once)")
      ->required();
  ktcli::SetExample(app, "quarvo -o apes_and_monkeys.nex great_apes.fas monkeys.fas");
  if (const int code = ktcli::Parse(app, argc, argv, "quarvo", kVersion); code >= 0) return code;
  if (const int code = ktcli::ReadStandardInputOnce(app, "quarvo", inputs); code >= 0) return code;

  if (format.empty()) format = FormatOfName(out);
  if (format.empty()) {
    return ktcli::UsageError(app, "quarvo",
                             "cannot tell the format from the name " + out + ": give -f nexus or -f fasta");
  }
  if (quoteNames && format != "nexus") {
    return ktcli::UsageError(app, "quarvo", "-q (--quote-names) applies to NEXUS output only");
  }

  TQueuedUiHost host("quarvo");
  if (!ktcli::CheckFiles(host, inputs, {out})) return ktcli::kExitMessage;
  TQuarvo quarvo(host);
  RunGuarded(host, [&] {
    for (const auto& in : inputs) {
      host.QueueFile(in);
      quarvo.LoadSeq();
    }
    host.QueueFile(out);
    if (format == "nexus") {
      quarvo.MakeNex(type == "protein", removeGaps, quoteNames);
    } else {
      quarvo.MakeFas(removeGaps);
    }
  });
  return ktcli::ExitStatus(host);
}

}  // namespace quarvo
