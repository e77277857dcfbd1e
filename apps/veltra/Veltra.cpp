/*
 * Carries three chosen file names through reading, annotating and writing, with every question and
 * message going through host_ and the longer work through its RunWork. ReadInFiles fills the
 * sequence, site and score data, Annotate turns them into view_ and seqLines_, and SaveRtf and
 * SaveView pass that view to WriteView. Two flags keep the order: Annotate needs dataLoaded_, and
 * selections are read out only while annotated_ is set too. Ticks and thresholds change only the
 * stored criteria, so the view shows them after the next Annotate.
 */
#include "Veltra.h"

#include "Annotate.h"
#include "Blocks.h"
#include "Legend.h"
#include "ktRE/HtmlWriter.h"
#include "ktRE/RtfWriter.h"
#include "ktRE/SvgWriter.h"
#include "ktRE/ktRE.h"
#include "ktio/FormatByName.h"
#include "ktio/InputFile.h"
#include "ktio/OutputFile.h"
#include "ktio/numtext.h"

namespace veltra {

namespace {

// Shared by ThresholdText and SetThreshold, so a threshold looks the same whether it was looked up
// or just stored.
std::string ThresholdFormat(long double value) { return FloatStrWD(value, 5, 3); }

// The index of score `item`'s threshold, when the scores read so far hold one for it (-1: no
// item).
std::optional<std::size_t> ThresholdIndex(const TConserved& conserved, std::int32_t item) {
  // With three thresholds, items 0 to 2 give their own index, while -1 and 3 give nothing.
  if (item < 0 || static_cast<std::size_t>(item) >= conserved.Thresholds.size()) return std::nullopt;
  return static_cast<std::size_t>(item);
}

// A given name wins over the extension: "text" with an `out` of a.html gives Text. A name other
// than html, svg or text falls through to Rtf without a message.
TViewFormat FormatOf(const std::optional<std::string>& named, const std::string& out) {
  if (named) {
    return *named == "html"   ? TViewFormat::Html
           : *named == "svg"  ? TViewFormat::Svg
           : *named == "text" ? TViewFormat::Text
                              : TViewFormat::Rtf;
  }
  return FormatByName<TViewFormat>(out, {{".html", TViewFormat::Html},
                                         {".htm", TViewFormat::Html},
                                         {".svg", TViewFormat::Svg},
                                         {".txt", TViewFormat::Text}})
      .value_or(TViewFormat::Rtf);
}

}  // namespace

// The callback holds `this`, so the object must stay where it was built; the deleted copy
// operations see to that.
TVeltra::TVeltra(TUiHost& host) : host_(host) {
  view_.SetOnSelectionChange([this] { SelectionChange(); });
}

// A cancelled dialog or a name that does not exist leaves the earlier choice in `fileName`.
void TVeltra::ChooseFile(std::string& fileName, const std::string& filter) {
  TFileQuestion question;
  question.filter = filter;
  const auto name = host_.AskOpenFile(question);
  if (!name) return;
  if (!InputExists(*name)) {
    host_.ShowMessage("No such file: " + *name);
    return;
  }
  fileName = *name;
}

void TVeltra::ChooseFasFile() { ChooseFile(fasFileName_, kAlignmentFileFilter); }
void TVeltra::ChooseConsFile() { ChooseFile(consFileName_, OfTypes({}, {kTextFiles}).filter); }
void TVeltra::ChooseTFFile() { ChooseFile(tfFileName_, OfTypes({}, {kTextFiles}).filter); }

bool TVeltra::ReadInFiles(TAlignFormat alignmentFormat) {
  for (const std::string* name : {&fasFileName_, &consFileName_, &tfFileName_}) {
    if (!InputExists(*name)) {
      host_.ShowMessage(kMissingFiles);
      return false;
    }
  }
  // A file that exists but cannot be read (a folder, no permission) is refused before anything
  // is replaced, so a failed reading leaves the last one whole.
  for (const std::string* name : {&fasFileName_, &consFileName_, &tfFileName_}) {
    if (!CheckInput(host_, *name)) return false;
  }
  // A file that fails part-way (a damaged gzip file) leaves no half-read data to annotate.
  dataLoaded_ = false;
  annotated_ = false;
  host_.RunWork([this, alignmentFormat] {
    veltra::ReadInFiles(fasFileName_, tfFileName_, consFileName_, seqSet_, gapless_, tfSets_, conserved_, host_,
                        alignmentFormat);
  });
  dataLoaded_ = true;
  note_.File = fasFileName_;
  annotated_ = false;
  // A negative NScores would become a huge size in the cast, so it is raised to 0 first.
  criteriaOn_.assign(static_cast<std::size_t>(std::max(conserved_.NScores, 0)), 1);
  // Lines of an earlier annotation no longer name these sequences.
  seqLines_.clear();
  view_.Clear();
  for (const TSeq s : seqSet_.Seqs) view_.AppendLine(LinePrefix(s.Name), s.Seq);
  return true;
}

void TVeltra::Annotate() {
  if (!dataLoaded_) {
    host_.ShowMessage(kNoDataLoaded);
    return;
  }
  // Off first, so that emptying the view is not read out as a selection.
  annotated_ = false;
  view_.Clear();
  bool sitesMarked = true;
  // The window goes on drawing the emptied view while the annotation is made beside it on
  // another thread; the view takes it once it is whole.
  TRichDocument annotation;
  host_.RunWork([&] {
    try {
      AnnotateSites(seqSet_, tfSets_, annotation, gapless_, seqLines_, host_);
    } catch (const std::bad_alloc&) {
      // What was written so far is of no use, and gives its memory back.
      annotation.Clear();
      sitesMarked = false;
    }
    if (sitesMarked) {
      SetStatus(kSitesDone);
      MarkConservedWindows(seqSet_, annotation, conserved_, criteriaOn_, seqLines_);
    }
  });
  // Taken after a failure as well: the annotation is empty then, and so is the view. annotated_ is
  // still false here, so a selection notice from the exchange is ignored.
  view_.TakeContents(std::move(annotation));
  if (!sitesMarked) {
    host_.ShowMessage(kNoMemory);
    return;
  }
  SetStatus(kWindowsDone);
  annotated_ = true;
}

void TVeltra::SaveRtf() {
  TFileQuestion question;
  question.askOverwrite = true;
  const auto fileName = host_.AskSaveFile(OfTypes(question, {kRtfFiles}));
  if (!fileName) return;
  host_.RunWork([&] { WriteView(*fileName, TViewFormat::Rtf, std::nullopt, false); });
  SetStatus(WroteLine(*fileName, Counted(view_.LineCount(), "line")));
}

// With neither format nor legend given, a.svg is written as SVG with the key, and a.txt as text
// without it.
void TVeltra::SaveView(const std::string& out, const std::optional<std::string>& format,
                       std::optional<std::uint32_t> block, std::optional<bool> legend) {
  const TViewFormat chosen = FormatOf(format, out);
  WriteView(out, chosen, block, legend.value_or(chosen == TViewFormat::Html || chosen == TViewFormat::Svg));
}

void TVeltra::WriteView(const std::string& out, TViewFormat format, std::optional<std::uint32_t> block,
                        bool legend) const {
  // Both documents are built before the output is opened and declared ahead of `figure`, which is
  // given a pointer to `key`, so they outlive the writing.
  const TRichDocument blocks = block ? Blocks(*block) : TRichDocument();
  const TRichDocument key = legend ? Legend() : TRichDocument();
  const TFigure figure(block ? blocks : view_, legend ? &key : nullptr);
  WriteFileStreamed(out, false, [&](const TChunkSink& sink) {
    // There is no default case: a new TViewFormat needs its own branch here, or nothing is written
    // for it.
    switch (format) {
      case TViewFormat::Rtf:
        WriteRtf(figure, sink);
        break;
      case TViewFormat::Html:
        WriteHtml(figure, kTitle, sink);
        break;
      case TViewFormat::Svg:
        WriteSvg(figure, kTitle, sink);
        break;
      case TViewFormat::Text:
        figure.View.WritePlainText(sink);
        if (figure.Legend) figure.Legend->WritePlainText(sink);
        break;
    }
  });
}

TRichDocument TVeltra::Blocks(std::uint32_t columns) const { return BlockView(view_, seqLines_, columns); }

TRichDocument TVeltra::Legend() const {
  std::vector<std::pair<std::string, std::string>> criteria;
  // The ticks and the score names are sized separately, so k stays below both counts; a ticked
  // criterion without a threshold is left out of the key.
  for (std::size_t k = 0; k < criteriaOn_.size() && k < conserved_.ScoreNames.size(); ++k) {
    const auto threshold = ThresholdText(static_cast<std::int32_t>(k));
    if (criteriaOn_[k] && threshold) criteria.emplace_back(conserved_.ScoreNames[k], *threshold);
  }
  return veltra::Legend(tfSets_, criteria);
}

void TVeltra::About() { host_.ShowMessage(kAbout); }

void TVeltra::TakeTicks(const std::function<bool(std::size_t)>& ticked) {
  for (std::size_t k = 0; k < criteriaOn_.size(); ++k) criteriaOn_[k] = ticked(k) ? 1 : 0;
}

std::optional<std::string> TVeltra::ThresholdText(std::int32_t item) const {
  const auto k = ThresholdIndex(conserved_, item);
  if (!k) return std::nullopt;
  return ThresholdFormat(conserved_.Thresholds[*k]);
}

std::optional<std::string> TVeltra::SetThreshold(std::int32_t item, const std::string& text) {
  // The text is checked before the item, so text that is no number brings the message even when no
  // item is chosen, while a missing item is passed over silently.
  const auto value = TextToReal(text);
  if (!value) {
    host_.ShowMessage(kNotANumber);
    return std::nullopt;
  }
  const auto k = ThresholdIndex(conserved_, item);
  if (!k) return std::nullopt;
  conserved_.Thresholds[*k] = *value;
  return ThresholdFormat(*value);
}

void TVeltra::SelectionChange() {
  if (!dataLoaded_ || !annotated_) return;
  if (view_.SelLength() == 0) {
    SetStatus("");
    return;
  }
  const std::size_t line = RELineFromChar(view_, view_.SelStart());
  // Both offsets count from the start of the view: a selection at 135 in a line that begins at 120
  // is column 15.
  const std::size_t column = view_.SelStart() - RELineIndex(view_, line);
  const auto info = SelectionInfo(seqSet_, seqLines_, static_cast<std::uint32_t>(line),
                                  static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(view_.SelLength()));
  // A selection that SelectionInfo has nothing to say about leaves the previous status standing.
  if (info) SetStatus(*info);
}

void TVeltra::SetStatus(std::string text) {
  // Stored before the notice, so that a listener calling Status() gets the new text. The listener
  // is optional, and calling an empty std::function would throw.
  status_ = std::move(text);
  if (onStatusChange_) onStatusChange_();
}

}  // namespace veltra
