#include "VeltraHeadless.h"

#include <optional>
#include <vector>

#include "TableText.h"
#include "Veltra.h"
#include "ktcli/Headless.h"
#include "ktcli/InFormatOption.h"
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

// What the command line holds.
struct TOptions {
  std::optional<std::string> criteria;
  std::vector<std::string> thresholds;
  bool text = false;
  std::optional<std::uint32_t> block;
  std::optional<std::string> formatName;
  bool withLegend = false;
  bool withoutLegend = false;
  std::string out = "-";
  std::string alignment, scores, sites;
  TAlignFormat inFormat = TAlignFormat::Auto;
};

void AddOptions(CLI::App& app, TOptions& o) {
  app.add_option("-c,--criteria", o.criteria,
                 "Comma-separated score names to tick (default: all; an empty text ticks none)");
  app.add_option("--threshold", o.thresholds, "A score's threshold, as typed into the window (repeatable)")
      ->type_name("NAME=VALUE")
      ->allow_extra_args(false)
      ->check({[](const std::string& value) {
                 return value.find('=') == std::string::npos ? "not NAME=VALUE: " + value : std::string();
               },
               ""});
  app.add_option("--block", o.block,
                 "Write the view as interleaved blocks of N alignment columns, each line with its name and the "
                 "block's first and last column numbers")
      ->type_name("N")
      ->check(ktcli::WholeNumber(1, UINT32_MAX));
  app.add_option("--format", o.formatName,
                 "Output format: rtf, html (one standalone page), svg (one picture) or text (default: from OUT's "
                 "extension, .html/.htm, .svg or .txt, else rtf)")
      ->type_name("rtf|html|svg|text")
      ->check(CLI::IsMember({"rtf", "html", "svg", "text"}));
  app.add_flag("--text", o.text, "The same as --format text");
  auto* legendFlag = app.add_flag("--legend", o.withLegend,
                                  "Write the key to the colours and marks after the view (html and svg do "
                                  "by default, rtf and text only with this)");
  app.add_flag("--no-legend", o.withoutLegend, "Leave the key out of html and svg")->excludes(legendFlag);
  app.add_option("-o,--output", o.out, "Output file, - for standard output")
      ->capture_default_str()
      ->check(ktcli::NotEmpty());
  // Every input is read by the one text reader: plain or gzip, and one of them may be "-".
  ktcli::AddInFormatOption(app, o.inFormat);
  app.add_option("alignment", o.alignment,
                 "Alignment (FASTA, Clustal, Stockholm, PHYLIP, NEXUS): plain or gzip-compressed, - for standard "
                 "input")
      ->required();
  app.add_option("scores", o.scores, "Conservation score file: plain or gzip-compressed, or -")->required();
  app.add_option("sites", o.sites, "Binding-site (TF) file: plain or gzip-compressed, or - (one input at most)")
      ->required();
  ktcli::SetExample(app, "veltra -o promoters.rtf promoters.fas scores.txt sites.txt");
}

// The window's buttons in its order, the dialogs answered from the command line.
void Run(TVeltra& veltra, TQueuedUiHost& host, const TOptions& o) {
  host.QueueFile(o.alignment);
  veltra.ChooseFasFile();
  host.QueueFile(o.scores);
  veltra.ChooseConsFile();
  host.QueueFile(o.sites);
  veltra.ChooseTFFile();
  veltra.ReadInFiles(o.inFormat);
  if (!veltra.DataLoaded()) return;
  if (o.criteria && !TickCriteria(veltra, host, *o.criteria)) return;
  for (const auto& t : o.thresholds) {
    if (!SetThreshold(veltra, host, t)) return;
  }
  veltra.Annotate();
  // An annotation that could not be made writes nothing.
  if (!veltra.Annotated()) return;
  const auto legend = o.withLegend ? std::optional(true) : o.withoutLegend ? std::optional(false) : std::nullopt;
  veltra.SaveView(o.out, o.text ? std::optional<std::string>("text") : o.formatName, o.block, legend);
}

}  // namespace

int RunHeadless(int argc, char** argv) {
  CLI::App app(kDescription, "veltra");
  TOptions o;
  AddOptions(app, o);
  if (const auto code = ktcli::Parse(app, argc, argv, "veltra", kVersion)) return *code;
  const std::vector<std::string> inputs = {o.alignment, o.scores, o.sites};
  if (const auto code = ktcli::ReadStandardInputOnce(app, "veltra", inputs)) return *code;

  TQueuedUiHost host("veltra");
  // The inputs are checked where the window checks them, in its words ("Missing file(s)!").
  if (!ktcli::CheckOutputs(host, inputs, {o.out})) return ktcli::kExitMessage;
  TVeltra veltra(host);
  RunGuarded(host, [&] { Run(veltra, host, o); });
  return ktcli::ExitStatus(host);
}

}  // namespace veltra
