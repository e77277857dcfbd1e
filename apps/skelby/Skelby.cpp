#include "Skelby.h"

#include "MismatchPlot.h"
#include "MismatchReport.h"
#include "ktSeq/ktSeq.h"
#include "ktio/ktfile.h"
#include "ktio/numtext.h"

namespace skelby {

namespace {

// A whole number that is also at least 1: the typed value itself must be positive, and so
// must the low 32 bits that are used.
bool Positive(const std::string& text, std::uint32_t value) { return *TextToInt64(text) > 0 && value > 0; }

// Ends the progress display however the work ends.
class TProgressScope {
 public:
  explicit TProgressScope(TProgress* progress) : progress_(progress) {}
  ~TProgressScope() {
    if (progress_ != nullptr) progress_->Finish();
  }
  TProgressScope(const TProgressScope&) = delete;
  TProgressScope& operator=(const TProgressScope&) = delete;

 private:
  TProgress* progress_;
};

}  // namespace

ADWord ParseWindowLengths(const std::string& text) {
  AString pieces;
  SplitByChar(CollapseRuns(FilterChars(true, text, " "), ','), ',', pieces);
  ADWord lengths;
  for (const std::string& piece : pieces) lengths.push_back(TextToUInt32Low(piece).value_or(0));
  return lengths;
}

TSkelby::TSkelby(TUiHost& host) : ProgramDir(::ProgramDir()), host_(host) {}

void TSkelby::LoadFas() {
  TFileQuestion question;
  question.startDir = ProgramDir;
  question.proposedName = "*.fas";
  if (const auto name = AskExistingFile(host_, question)) InputFile = *name;
}

void TSkelby::OutputFileClick() {
  TFileQuestion question;
  question.startDir = ProgramDir;
  question.proposedName = ".txt";
  if (const auto name = host_.AskSaveFile(question)) OutputFile = *name;
}

std::optional<ADWord> TSkelby::ReadWindowLengths(const std::string& text) {
  if (CharCount(',', text) == 0) {
    const auto length = TextToUInt32Low(text);
    if (!length) {
      host_.ShowError("Window Length is not an acceptable value");
      return std::nullopt;
    }
    if (!Positive(text, *length)) {
      host_.ShowError("Window Length must be at least 1");
      return std::nullopt;
    }
    return ADWord{*length};
  }
  ADWord lengths = ParseWindowLengths(text);
  for (std::uint32_t length : lengths) {
    if (length == 0) {
      host_.ShowError("Window Length contains unacceptable value(s)");
      return std::nullopt;
    }
  }
  return lengths;
}

void TSkelby::Work(const std::string& stepText, const std::string& lengthsText, TSeqType type,
                   const TWorkExtras& extras) {
  if (!CheckInput(host_, InputFile)) return;
  const auto step = TextToUInt32Low(stepText);
  if (!step) {
    host_.ShowError("Window Step Size is not an acceptable value");
    return;
  }
  if (!Positive(stepText, *step)) {
    host_.ShowError("Window Step Size must be at least 1");
    return;
  }
  const auto lengths = ReadWindowLengths(lengthsText);
  if (!lengths) return;
  TSeqSet set;
  set.LoadFasta(InputFile);
  if (set.Count < 2) {
    host_.ShowError("Need at least 2 seqs for this operation!");
    return;
  }
  const std::size_t seqLength = set.Seqs[0].Seq.size();
  for (std::uint32_t i = 1; i < set.Count; ++i) {
    if (set.Seqs[i].Seq.size() != seqLength) {
      host_.ShowError("FAS Entries are not of identical length!");
      return;
    }
  }
  for (std::uint32_t length : *lengths) {
    if (length > seqLength) {
      host_.ShowError("Window Length " + IntStr(length) + " exceeds the sequence length " +
                      IntStr(static_cast<std::uint32_t>(seqLength)));
      return;
    }
  }

  TReportOptions options;
  options.Threads = extras.Threads;
  std::optional<TMismatchPlot> plot;
  if (!extras.PlotFile.empty()) {
    plot.emplace(set, *step);
    options.Observe = [&plot](const TScanBlock& run) { plot->Observe(run); };
  }
  {
    host_.SetBusy(true);
    const TProgressScope progressScope(extras.Progress);
    if (extras.Progress != nullptr) options.Progress = [&extras](double done) { extras.Progress->Update(done); };
    WriteFileStreamed(OutputFile, false,
                      [&](const TChunkSink& sink) { BuildMismatchReport(set, *step, *lengths, type, options, sink); });
    host_.SetBusy(false);
  }
  if (plot) WriteWholeFile(extras.PlotFile, plot->Svg(), false);
}

void TSkelby::About() {
  host_.ShowMessage(std::string(kTitle) +
                    "\nSlides windows along a FASTA alignment and reports how strongly every pair of sequences "
                    "differs in each window.");
}

}  // namespace skelby
