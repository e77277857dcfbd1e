#pragma once
// Quarvo's handlers, free of any window: load FASTA files into one set that lives as long as
// the program, write it as NEXUS or FASTA.

#include <string>

#include "ToolInfo.h"
#include "ktSeq/ktSeq.h"
#include "ktui/FileTypes.h"
#include "ktui/TUiHost.h"
#include "ktui/WorkNote.h"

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
  // The file loaded last; what is loaded, or what the last writer wrote.
  const TWorkNote& Note() const { return note_; }

 private:
  // The one save dialog of both writers: it offers the name chosen last, and the writer's type.
  std::optional<std::string> AskSaveName(const TFileType& type);
  // What is loaded: "N sequences from F files".
  std::string LoadedText() const;
  // After a writer: what it wrote and what is loaded.
  void NoteWritten(const std::string& fileName);

  TUiHost& host_;
  TSeqSet set_;
  std::string lastSaveName_;
  std::uint32_t filesLoaded_ = 0;
  TWorkNote note_;
};

}  // namespace quarvo
