#pragma once
// Quarvo's handlers, free of any window: load alignment files into one set that lives as long as
// the program, write it as NEXUS, FASTA, Clustal or Stockholm.

#include <string>

#include "ToolInfo.h"
#include "ktSeq/ktSeq.h"
#include "ktui/TUiHost.h"

namespace quarvo {

inline constexpr const char* kNothingLoaded = "No sequences are loaded, so nothing was written.";

class TQuarvo {
 public:
  explicit TQuarvo(TUiHost& host) : host_(host) {}

  // "LoadSeq"; the format of the file is told by its content unless `inFormat` says it.
  void LoadSeq(TAlignFormat inFormat = TAlignFormat::Auto);
  // "Make NEX"; quoteNames (never from the window) quotes the names that are no plain NEXUS word.
  void MakeNex(bool protein, bool removeGapColumns, bool quoteNames = false);
  void MakeFas(bool removeGapColumns);  // "Make FAS"
  // Clustal and Stockholm, from the command line only.
  void MakeClustal(bool removeGapColumns);
  void MakeStockholm(bool removeGapColumns);
  void About();  // "(c)"

  const TSeqSet& Set() const { return set_; }

 private:
  // What every writer does first: refuse an empty set, ask for the name in the one save dialog
  // of all writers (it offers the name chosen last), then remove the gap-only columns when
  // asked. Nothing when refused or cancelled.
  std::optional<std::string> AskSaveName(bool removeGapColumns);

  TUiHost& host_;
  TSeqSet set_;
  std::string lastSaveName_;
};

}  // namespace quarvo
