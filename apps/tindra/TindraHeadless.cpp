#include "TindraHeadless.h"

#include <limits>

#include "Tindra.h"
#include "ktcli/Headless.h"
#include "ktio/FileNames.h"

namespace tindra {

int RunHeadless(int argc, char** argv) {
  CLI::App app(kDescription, "tindra");
  std::string length = "100";
  std::uint32_t replicates = 1;
  std::uint32_t seed = 0;
  std::string out = "-";
  TShard shard;
  std::string input;
  app.add_option("-l,--length", length, "Length of the resampled sequences, as typed in the window")
      ->capture_default_str();
  app.add_option("-n,--replicates", replicates, "How many resamplings to write, one after the other")
      ->capture_default_str()
      ->check(ktcli::WholeNumber(1, std::numeric_limits<std::uint32_t>::max()));
  app.add_option("--seed", seed, "The generator's starting state, 0 to 4294967295")
      ->capture_default_str()
      ->check(ktcli::WholeNumber(0, std::numeric_limits<std::uint32_t>::max()));
  app.add_option("-o,--output", out, "Output file, - for standard output")
      ->capture_default_str()
      ->check(ktcli::NotEmpty());
  ktcli::AddShardOption(app, shard,
                        "Write only the replicates of the K-th of N near-equal shares of 1 .. REPLICATES, drawn as "
                        "in the whole run; the N outputs joined in order are the whole run");
  app.add_option("input", input, "FASTA file: plain or gzip-compressed, - for standard input")->required();
  ktcli::SetExample(app, "tindra -l 117 -n 3 -o replicates.fas primates.fas");
  if (const int code = ktcli::Parse(app, argc, argv, "tindra", kVersion); code >= 0) return code;

  TQueuedUiHost host("tindra");
  if (!ktcli::CheckFiles(host, {input}, {out})) return ktcli::kExitMessage;
  TTindra tindra(host);
  tindra.Random().RandomState = seed;
  RunGuarded(host, [&] {
    host.QueueFile(input);
    tindra.ChooseInputFile();
    if (!tindra.InputChosen()) return;
    host.QueueFile(out);
    tindra.Resample(length, replicates, shard);
  });
  return ktcli::ExitStatus(host);
}

}  // namespace tindra
