#pragma once
// The sequence model: TSeq, TSeqSet with the FASTA reader, the writers and column operations,
// and the constant IUPAC and amino-acid tables.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ktio/ktfile.h"
#include "ktio/ktio.h"

class TSeq {
 public:
  std::string Seq;     // upper-cased copy; all column work acts on it
  std::string RawSeq;  // as read
  std::string Name;
  std::string AltGapChar = "~";
  std::string GapChar = "-";

  bool IsGapChar(char c) const;
  std::string Ungapped() const;
  std::int32_t UngappedLength(std::uint32_t n) const;
  ADWord GaplessPositions() const;
};

class TSeqSet {
 public:
  std::vector<TSeq> Seqs;
  std::uint8_t SeqType = 0;  // 0 DNA, 3 protein
  std::uint32_t Count = 0;

  // Appends the records of a FASTA file; returns how many it read (0 when the file cannot be
  // opened). What the reader accepts, on purpose:
  // - any line holding ">" starts a record, named by everything after its first ">" (blanks and
  //   further ">" kept, nothing trimmed); text before that ">" is dropped;
  // - text before the first header is ignored; there is no comment syntax;
  // - body lines are joined as they are (blanks, digits, any byte kept); empty lines are skipped;
  // - LF or CR LF line ends; every CR is dropped; a byte 26 ends the text;
  // - a header with no body gives an empty sequence; nothing is checked against an alphabet.
  std::uint32_t LoadFasta(const std::string& fileName);
  // Parses FASTA text already in memory, appending its records; the reader's rules.
  std::uint32_t AddFastaText(std::string_view text);
  AADWord GaplessPositionTable() const;

  std::uint32_t MaxLength() const;
  void PadToMaxLength();
  AString GetSequences() const;
  void DeleteColumns(std::uint32_t pos, std::int32_t n);
  void RemoveGapOnlyColumns();
  // The writers throw EInOutError when the file cannot be written.
  void SaveFasta(const std::string& fileName, bool append) const;
  void SaveNexus(const std::string& fileName);
  // The bytes the writers put into the file, piece by piece (the NEXUS form pads the set).
  void WriteFasta(const TChunkSink& sink) const;
  void WriteNexus(const TChunkSink& sink);
};

struct TIupacBase {
  char Code;
  const char* Bases;
  std::uint8_t BaseCount;
  char Complement;
};
extern const std::array<TIupacBase, 15> IupacBases;

struct Taa {
  const char* Name;
  const char* Abbrev;
  char Letter;
  const char* CoverCodon;
  const char* CodonA;
  const char* CodonB;
  std::uint8_t CodonCount;
};
extern const std::array<Taa, 24> AminoAcids;
extern const Taa UnknownAminoAcid;

std::string IupacBasesOf(char code);
std::string StripChars(std::string_view s, std::string_view chars);
