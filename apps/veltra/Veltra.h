#pragma once
// Veltra's handlers, free of any window: choose the three input files, read them in, tick
// criteria and set thresholds, annotate the view, read out selections and save the view as RTF.
// The window binds its controls to these; the headless runner presses them in the same order.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Mapping.h"
#include "ScoreFile.h"
#include "TFFile.h"
#include "ToolInfo.h"
#include "ktRE/TRichDocument.h"
#include "ktSeq/ktSeq.h"
#include "ktio/ktio.h"
#include "ktui/FileTypes.h"
#include "ktui/TUiHost.h"
#include "ktui/WorkNote.h"

namespace veltra {

inline constexpr const char* kMissingFiles = "Missing file(s)!";
inline constexpr const char* kNoDataLoaded = "No data loaded!";
inline constexpr const char* kNotANumber = "Not a number";
inline constexpr const char* kSitesDone = "TF binding site annotation completed.";
inline constexpr const char* kWindowsDone = "Conservation plotting completed.";
inline constexpr const char* kNoMemory = "Not enough memory to annotate";

// The forms the annotated view is saved in.
enum class TViewFormat { Rtf, Html, Svg, Text };

class TVeltra {
 public:
  explicit TVeltra(TUiHost& host);
  TVeltra(const TVeltra&) = delete;
  TVeltra& operator=(const TVeltra&) = delete;

  // The three "SET" buttons of the files: the alignment, the score file, the binding-site file.
  void ChooseFasFile();
  void ChooseConsFile();
  void ChooseTFFile();
  // "Read in Files": reads the three files; the view then shows the plain alignment and every
  // criterion is ticked. False when the files were refused and nothing changed. The alignment's
  // format is told by its content unless `alignmentFormat` says it.
  bool ReadInFiles(TAlignFormat alignmentFormat = TAlignFormat::Auto);
  // "Annotate": the view shows the alignment with its sites and conserved windows. When the
  // label lines would need more memory than there is, "Not enough memory to annotate" and the
  // view is left empty (and not annotated).
  void Annotate();
  // "Save RTF": the view as it is, under a name the user chooses.
  void SaveRtf();
  // The view saved under `out` in the format named (rtf, html, svg or text; none: the one that
  // the name's extension says, .html or .htm, .svg, .txt, else RTF), as blocks of `block` columns
  // when given (BlockView), with the key after it (Legend) when `legend` says so, and by default
  // in HTML and SVG only. RTF of the view as it is without the key is what "Save RTF" writes.
  void SaveView(const std::string& out, const std::optional<std::string>& format, std::optional<std::uint32_t> block,
                std::optional<bool> legend);
  void About();

  // The check list's ticks were changed: `ticked(k)` tells whether criterion k is ticked now.
  void TakeTicks(const std::function<bool(std::size_t)>& ticked);
  // The threshold of score `item` (an index into the score names) as the edit shows it;
  // nothing when there is no such entry.
  std::optional<std::string> ThresholdText(std::int32_t item) const;
  // The threshold "SET" with the edit's text and the chosen item (-1: none). The new text of the
  // edit when a threshold was stored; nothing when the text is no number or nothing was stored.
  std::optional<std::string> SetThreshold(std::int32_t item, const std::string& text);

  // The annotated view as blocks of `columns` alignment columns (BlockView).
  TRichDocument Blocks(std::uint32_t columns) const;
  // The key to the view (Legend): the sets read in, and the criteria ticked with their thresholds.
  TRichDocument Legend() const;

  // The view; the window shows it and reports the user's selection into it, which is read out
  // into the status text.
  TRichDocument& View() { return view_; }
  const TRichDocument& View() const { return view_; }
  // The status label's text and a notice whenever it changes.
  const std::string& Status() const { return status_; }
  void SetOnStatusChange(std::function<void()> onChange) { onStatusChange_ = std::move(onChange); }

  const std::string& FasFileName() const { return fasFileName_; }
  // The alignment read in; the status line says what "Save RTF" wrote.
  const TWorkNote& Note() const { return note_; }
  const std::string& ConsFileName() const { return consFileName_; }
  const std::string& TFFileName() const { return tfFileName_; }
  const TConserved& Conserved() const { return conserved_; }
  const AByte& CriteriaOn() const { return criteriaOn_; }
  bool DataLoaded() const { return dataLoaded_; }
  bool Annotated() const { return annotated_; }

 private:
  void ChooseFile(std::string& fileName, const std::string& filter);
  void WriteView(const std::string& out, TViewFormat format, std::optional<std::uint32_t> block, bool legend) const;
  void SelectionChange();
  void SetStatus(std::string text);

  TUiHost& host_;
  std::string fasFileName_, consFileName_, tfFileName_;
  TSeqSet seqSet_;
  TaTFSet tfSets_;
  TGaplessTable gapless_;
  ADWord seqLines_;
  TConserved conserved_;
  AByte criteriaOn_;
  bool dataLoaded_ = false;
  bool annotated_ = false;
  TRichDocument view_;
  TWorkNote note_;
  std::string status_ = ".";
  std::function<void()> onStatusChange_;
};

}  // namespace veltra
