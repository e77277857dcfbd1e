#pragma once
// Tindra's handlers, free of any window: choose a FASTA file, resample its columns to a typed
// length and write the result where the user says. The generator lives as long as this object.

#include <cstdint>
#include <string>

#include "Resample.h"
#include "ToolInfo.h"
#include "ktio/Shard.h"
#include "ktui/TUiHost.h"
#include "ktui/WorkNote.h"

namespace tindra {

inline constexpr const char* kProposedName = "resampled.fas";
inline constexpr const char* kLengthNotPositive = "Resampled sequence must have a length >0!";
inline constexpr const char* kLengthTooLarge = "Resampled sequence must have a length of at most 4294967295!";
inline constexpr const char* kNoOutputName = "No file to write output to";

class TTindra {
 public:
  explicit TTindra(TUiHost& host) : host_(host) {}

  void ChooseInputFile();  // "Choose Input File"
  // "Resample" with the length text as typed. The window writes one resampling per press;
  // `replicates` > 1 writes that many into the one chosen file, as that many presses would,
  // or only the shard's near-equal share of them, drawn as in the whole run.
  void Resample(const std::string& lengthText, std::uint32_t replicates = 1, const TShard& shard = {});
  void About();  // "About"

  // "Resample" is usable once an input file was chosen.
  bool InputChosen() const { return !inputFile_.empty(); }
  const std::string& InputFile() const { return inputFile_; }
  // The input file; what the last "Resample" wrote.
  const TWorkNote& Note() const { return note_; }
  TRandomStream& Random() { return random_; }

 private:
  void Write(const TSeqSet& set, std::uint32_t length, std::uint32_t replicates, const TShard& shard,
             const std::string& fileName);

  TUiHost& host_;
  std::string inputFile_;
  TRandomStream random_;
  TWorkNote note_;
};

}  // namespace tindra
