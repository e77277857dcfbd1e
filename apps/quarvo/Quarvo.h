#pragma once
// Quarvo's handlers, free of any window: load alignment files into one set that lives as long as
// the program, write it as NEXUS, FASTA, PHYLIP, Clustal or Stockholm.

#include <optional>
#include <string>

#include "ToolInfo.h"
#include "ktSeq/SafeNames.h"
#include "ktSeq/ktSeq.h"
#include "ktui/FileTypes.h"
#include "ktui/TUiHost.h"
#include "ktui/WorkNote.h"

namespace quarvo {

inline constexpr const char* kNothingLoaded = "No sequences are loaded, so nothing was written.";

enum class TFormat { Nexus, Fasta, Phylip, Clustal, Stockholm };
// The type a NEXUS declares: the residues' own (auto) or the one chosen.
enum class TTypeChoice { Auto, Dna, Rna, Protein };

// How the set is written. The window's two buttons fill only format, type and removeGapColumns;
// the rest is the command line's.
struct TWriteOptions {
  TFormat format = TFormat::Nexus;
  TTypeChoice type = TTypeChoice::Dna;  // NEXUS only
  bool removeGapColumns = false;
  bool quoteNames = false;  // NEXUS only: names that are no plain NEXUS word in quotes
  TNameOptions names;
  // Refuse a NEXUS with two equal names (a PHYLIP is always refused); the window writes them.
  bool refuseEqualNames = false;
};

class TQuarvo {
 public:
  explicit TQuarvo(TUiHost& host) : host_(host) {}

  // The format an output's name stands for: .nex, .nexus, .nxs; .fas, .fasta, .fa; .phy, .phylip;
  // .aln; .sto, .stk.
  static std::optional<TFormat> FormatOfName(const std::string& fileName);

  // "LoadSeq"; the format of the file is told by its content unless `inFormat` says it.
  void LoadSeq(TAlignFormat inFormat = TAlignFormat::Auto);
  // "Make NEX"; quoteNames (never from the window) quotes the names that are no plain NEXUS word.
  void MakeNex(bool protein, bool removeGapColumns, bool quoteNames = false);
  void MakeFas(bool removeGapColumns);  // "Make FAS"
  // Either button, or PHYLIP: asks where to, then writes. A chosen type that the residues
  // contradict is said before writing, and the set is written as chosen.
  void Write(const TWriteOptions& options);
  // Before the first LoadSeq, when the writer to come is known (the command line): what it asks
  // of the residues is found as the files are read.
  void ExpectWrite(const TWriteOptions& options);
  void About();  // "(c)"

  // The set as the handlers have left it.
  const TSeqSet& Set() {
    Settle();
    return set_;
  }
  // The file loaded last; what is loaded, or what the last writer wrote.
  const TWorkNote& Note() const { return note_; }

 private:
  // The one save dialog of both writers: it offers the name chosen last, and the writer's type.
  std::optional<std::string> AskSaveName(const TFileType& type);
  // What is loaded: "N sequences from F files".
  std::string LoadedText() const;
  // After a writer: what it wrote.
  void NoteWritten(const std::string& fileName, std::size_t columns);
  // Does what a writer left the set owing.
  void Settle();
  // Says so when the chosen type is not what the residues hold (`guess`); returns the type to
  // write.
  std::uint8_t CheckedSeqType(TTypeChoice choice, const TResidueGuess& guess);
  // Refuses (false) names the readers of the output cannot take; remarks on the rest, and on the
  // first record holding "." (from 1; 0 for none).
  bool CheckNames(const TWriteOptions& options, std::size_t firstDot);

  TUiHost& host_;
  TSeqSet set_;
  std::string lastSaveName_;
  std::uint32_t filesLoaded_ = 0;
  TWorkNote note_;
  // A writer that leaves the gap-only columns out as it writes leaves the set to drop them, and
  // after the NEXUS and PHYLIP writers to be padded, when it is next used: a run that writes once
  // and ends never rewrites the set.
  bool owesGapRemoval_ = false;
  bool owesPadding_ = false;
};

}  // namespace quarvo
