#include "VeltraHeadless.h"

#include <optional>
#include <vector>

#include "TableText.h"
#include "Veltra.h"
#include "ktcli/Headless.h"
#include "ktio/FileNames.h"
#include "ktio/InputFile.h"

namespace veltra {

namespace {

// The index of a criterion named on the command line; an error box when the score file holds
// no such name.
std::optional<std::int32_t> CriterionIndex(const TVeltra& veltra, TUiHost& host, const std::string& name) {
  const std::int32_t k = IndexOfName(veltra.Conserved().ScoreNames, name, 0);
  if (k < 0) {
    host.ShowError("No conservation criterion " + name + " in " + InputName(veltra.ConsFileName()));
    return std::nullopt;
  }
  return k;
}

// "-c": the named criteria ticked, the others not; an empty text ticks none. False after an
// unknown name.
bool TickCriteria(TVeltra& veltra, TUiHost& host, const std::string& names) {
  std::vector<bool> ticked(veltra.CriteriaOn().size(), false);
  std::size_t from = 0;
  while (!names.empty() && from <= names.size()) {
    const std::size_t comma = std::min(names.find(',', from), names.size());
    const auto k = CriterionIndex(veltra, host, names.substr(from, comma - from));
    if (!k) return false;
    if (static_cast<std::size_t>(*k) < ticked.size()) ticked[static_cast<std::size_t>(*k)] = true;
    from = comma + 1;
  }
  veltra.TakeTicks([&ticked](std::size_t k) { return ticked[k]; });
  return true;
}

// "--threshold NAME=VALUE": NAME chosen in the list, VALUE typed into the edit, "SET" pressed.
// False after an unknown name.
bool SetThreshold(TVeltra& veltra, TUiHost& host, const std::string& assignment) {
  const std::size_t equals = assignment.rfind('=');
  const auto k = CriterionIndex(veltra, host, assignment.substr(0, equals));
  if (!k) return false;
  veltra.SetThreshold(*k, assignment.substr(equals + 1));
  return true;
}

}  // namespace

int RunHeadless(int argc, char** argv) {
  CLI::App app(kDescription, "veltra");
  std::optional<std::string> criteria;
  std::vector<std::string> thresholds;
  bool text = false;
  std::optional<std::uint32_t> block;
  std::string out = "-";
  std::string alignment, scores, sites;
  app.add_option("-c,--criteria", criteria,
                 "Comma-separated score names to tick (default: all; an empty text ticks none)");
  app.add_option("--threshold", thresholds, "A score's threshold, as typed into the window (repeatable)")
      ->type_name("NAME=VALUE")
      ->allow_extra_args(false)
      ->check({[](const std::string& value) {
                 return value.find('=') == std::string::npos ? "not NAME=VALUE: " + value : std::string();
               },
               ""});
  app.add_option("--block", block,
                 "Write the view as interleaved blocks of N alignment columns, each line with its name and the "
                 "block's first and last column numbers")
      ->type_name("N")
      ->check(ktcli::WholeNumber(1, UINT32_MAX));
  std::optional<std::string> formatName;
  app.add_option("--format", formatName,
                 "Output format: rtf, html (one standalone page), svg (one picture) or text (default: from OUT's "
                 "extension, .html/.htm, .svg or .txt, else rtf)")
      ->type_name("rtf|html|svg|text")
      ->check(CLI::IsMember({"rtf", "html", "svg", "text"}));
  app.add_flag("--text", text, "The same as --format text");
  bool withLegend = false, withoutLegend = false;
  auto* legendFlag = app.add_flag("--legend", withLegend,
                                  "Write the key to the colours and marks after the view (html and svg do "
                                  "by default, rtf and text only with this)");
  app.add_flag("--no-legend", withoutLegend, "Leave the key out of html and svg")->excludes(legendFlag);
  app.add_option("-o,--output", out, "Output file, - for standard output")
      ->capture_default_str()
      ->check(ktcli::NotEmpty());
  // Every input is read by the one text reader: plain or gzip, and one of them may be "-".
  app.add_option("alignment", alignment, "Aligned FASTA file: plain or gzip-compressed, - for standard input")
      ->required();
  app.add_option("scores", scores, "Conservation score file: plain or gzip-compressed, or -")->required();
  app.add_option("sites", sites, "Binding-site (TF) file: plain or gzip-compressed, or - (one input at most)")
      ->required();
  ktcli::SetExample(app, "veltra -o promoters.rtf promoters.fas scores.txt sites.txt");
  if (const auto code = ktcli::Parse(app, argc, argv, "veltra", kVersion)) return *code;
  if (const auto code = ktcli::ReadStandardInputOnce(app, "veltra", {alignment, scores, sites})) return *code;

  TQueuedUiHost host("veltra");
  // The inputs are checked where the window checks them, in its words ("Missing file(s)!").
  if (!ktcli::CheckOutputs(host, {alignment, scores, sites}, {out})) return ktcli::kExitMessage;
  TVeltra veltra(host, ProgramDir());
  RunGuarded(host, [&] {
    host.QueueFile(alignment);
    veltra.ChooseFasFile();
    host.QueueFile(scores);
    veltra.ChooseConsFile();
    host.QueueFile(sites);
    veltra.ChooseTFFile();
    veltra.ReadInFiles();
    if (!veltra.DataLoaded()) return;
    if (criteria && !TickCriteria(veltra, host, *criteria)) return;
    for (const auto& t : thresholds) {
      if (!SetThreshold(veltra, host, t)) return;
    }
    veltra.Annotate();
    // An annotation that could not be made writes nothing.
    if (!veltra.Annotated()) return;
    const auto legend = withLegend ? std::optional(true) : withoutLegend ? std::optional(false) : std::nullopt;
    veltra.SaveView(out, text ? std::optional<std::string>("text") : formatName, block, legend);
  });
  return ktcli::ExitStatus(host);
}

}  // namespace veltra
