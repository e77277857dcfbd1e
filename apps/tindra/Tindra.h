#pragma once
// Tindra's handlers, free of any window: choose a FASTA file, resample its columns to a typed
// length and write the result where the user says. The generator lives as long as this object.

#include <cstdint>
#include <optional>
#include <string>

#include "Resample.h"
#include "ToolInfo.h"
#include "ktSeq/AlignFormat.h"
#include "ktSeq/SafeNames.h"
#include "ktio/Shard.h"
#include "ktui/TUiHost.h"
#include "ktui/WorkNote.h"

namespace tindra {

inline constexpr const char* kProposedName = "resampled.fas";
inline constexpr const char* kLengthNotPositive = "Resampled sequence must have a length >0!";
inline constexpr const char* kLengthTooLarge = "Resampled sequence must have a length of at most 4294967295!";
inline constexpr const char* kNoOutputName = "No file to write output to";

enum class TFormat { Fasta, Phylip };

// How the replicates are written. The window writes FASTA under the records' own names; the
// rest is the command line's.
struct TOutput {
  TFormat format = TFormat::Fasta;
  TNameOptions names;
};

class TTindra {
 public:
  explicit TTindra(TUiHost& host) : host_(host) {}

  // The format an output's name stands for: PHYLIP for .phy and .phylip, else FASTA.
  static TFormat FormatOfName(const std::string& fileName);

  void ChooseInputFile();  // "Choose Input File"
  // "Resample" with the length text as typed; without one (the command line's default) the
  // alignment's length, a standard bootstrap. The window writes one resampling per press;
  // `replicates` > 1 writes that many into the one chosen file, as that many presses would,
  // or only the shard's near-equal share of them, drawn as in the whole run. In PHYLIP they are
  // data sets back to back, as PHYLIP's programs read multiple data sets.
  // The input's format is told by its content unless `inFormat` says it.
  void Resample(const std::optional<std::string>& lengthText, std::uint32_t replicates = 1, const TShard& shard = {},
                const TOutput& output = {}, TAlignFormat inFormat = TAlignFormat::Auto);
  void About();  // "About"

  // "Resample" is usable once an input file was chosen.
  bool InputChosen() const { return !inputFile_.empty(); }
  const std::string& InputFile() const { return inputFile_; }
  // The input file; what the last "Resample" wrote.
  const TWorkNote& Note() const { return note_; }
  TRandomStream& Random() { return random_; }

 private:
  // The length to draw, from the text or the alignment; nothing when the text is refused.
  std::optional<std::uint32_t> Length(const std::optional<std::string>& lengthText, std::uint32_t columns);
  // What each record's lines start with; empty after a refusal of the names.
  std::vector<std::string> Heads(const TSeqSet& set, const TOutput& output, std::vector<std::string>& names);
  // False when the names were refused and nothing was written.
  bool Write(const TSeqSet& set, std::uint32_t length, std::uint32_t replicates, const TShard& shard,
             const std::string& fileName, const TOutput& output);

  TUiHost& host_;
  std::string inputFile_;
  TRandomStream random_;
  TWorkNote note_;
};

}  // namespace tindra
