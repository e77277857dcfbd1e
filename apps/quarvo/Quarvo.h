#pragma once
// Quarvo's handlers, free of any window: load FASTA files into one set that lives as long as
// the program, write it as NEXUS or FASTA.

#include <string>

#include "ToolInfo.h"
#include "ktSeq/ktSeq.h"
#include "ktui/TUiHost.h"

namespace quarvo {

inline constexpr const char* kNothingLoaded = "No sequences are loaded, so nothing was written.";

class TQuarvo {
 public:
  explicit TQuarvo(TUiHost& host) : host_(host) {}

  void LoadSeq();  // "LoadSeq"
  // "Make NEX"; quoteNames (never from the window) quotes the names that are no plain NEXUS word.
  void MakeNex(bool protein, bool removeGapColumns, bool quoteNames = false);
  void MakeFas(bool removeGapColumns);  // "Make FAS"
  void About();                         // "(c)"

  const TSeqSet& Set() const { return set_; }

 private:
  // The one save dialog of both writers: it offers the name chosen last.
  std::optional<std::string> AskSaveName();

  TUiHost& host_;
  TSeqSet set_;
  std::string lastSaveName_;
};

}  // namespace quarvo
