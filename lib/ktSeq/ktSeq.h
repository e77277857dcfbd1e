#pragma once
// The sequence model: TSeq, TSeqSet with the FASTA reader, the writers and column operations,
// and the constant IUPAC and amino-acid tables.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "AlignFormat.h"
#include "ktio/ByteBuffer.h"
#include "ktio/OutputFile.h"
#include "ktio/StartList.h"
#include "ktio/ktio.h"

// One sequence of a set: views into the set's storage, valid until the set next changes (a
// record added, padding, a column removed). A TSeq of one's own may view any text that outlives it.
class TSeq {
 public:
  std::string_view Seq;     // upper-cased copy; all column work acts on it
  std::string_view RawSeq;  // as read
  std::string_view Name;
  // The same two gap characters for every sequence: nothing ever changes them.
  static inline const std::string AltGapChar = "~";
  static inline const std::string GapChar = "-";

  bool IsGapChar(char c) const;
  std::string Ungapped() const;
  std::int32_t UngappedLength(std::uint32_t n) const;
  ADWord GaplessPositions() const;
};

// The sequences of a set in order. Every name, raw text and sequence lives in one buffer,
// record after record as name, raw text, sequence; per record only its start and two lengths
// are kept (8 bytes), so a file of millions of tiny records costs a small multiple of its size.
// A sequence equal to its raw text (nothing in lower case) is that text, held once, until a
// column operation changes it.
// The index grows in blocks, never by copying, so growing it needs no second copy at its peak.
class TSeqArray {
 public:
  class TIterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = TSeq;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = TSeq;

    TIterator(const TSeqArray& array, std::size_t i) : array_(&array), i_(i) {}
    TSeq operator*() const { return (*array_)[i_]; }
    TIterator& operator++() {
      ++i_;
      return *this;
    }
    TIterator operator++(int) {
      TIterator was = *this;
      ++i_;
      return was;
    }
    bool operator==(const TIterator& other) const { return i_ == other.i_; }

   private:
    const TSeqArray* array_;
    std::size_t i_;
  };

  std::size_t size() const { return index_.size(); }
  bool empty() const { return index_.empty(); }
  // A value, not a reference: its fields cannot be assigned through the array.
  const TSeq operator[](std::size_t i) const;
  const TSeq front() const { return (*this)[0]; }
  TIterator begin() const { return {*this, 0}; }
  TIterator end() const { return {*this, size()}; }

 private:
  // Only the set changes its records, so that its Count always matches.
  friend class TSeqSet;
  friend class TFastaReader;

  // Appends a record whose sequence is given as it is.
  void Add(std::string_view name, std::string_view rawSeq, std::string_view seq);
  // The reader's form: a record is begun with its name, its raw text appended piece by piece,
  // and ended, which adds its upper-cased copy as the sequence.
  void Begin(std::string_view name);
  // More of the name of the record begun, which has no raw text yet; CRs are left out.
  void AppendName(std::string_view piece);
  // More raw text of the record begun: `lines` without their LFs and CRs.
  void AppendRawLines(std::string_view lines);
  // Where the record begun ends so far, and taking back what was appended since.
  std::size_t RawEnd() const { return text_.size(); }
  void DropRawFrom(std::size_t end) {
    text_.CutTo(end);
    rawLowerKnown_ = false;
  }
  void End();
  // Drops the records after the first `count`.
  void Truncate(std::size_t count);
  // Room for this many more bytes of names and residues, so that the buffer is not copied as
  // it grows.
  void Reserve(std::size_t bytes) { text_.Reserve(text_.size() + bytes); }

  // Rewrites every sequence that `length` shortens: `length` gives the new length for an old
  // one (the same length: the sequence stays as it is), and `edit` gets the sequence and where
  // its new form goes, which may overlap it but never lies after it, as memmove allows; it
  // returns the new length.
  void ShrinkSeqs(const std::function<std::size_t(std::size_t seqLength)>& length,
                  const std::function<std::size_t(std::string_view seq, char* to)>& edit);
  // Appends gap characters to each sequence, as many as `padding` gives for its length.
  void PadSeqs(const std::function<std::size_t(std::size_t seqLength)>& padding);

  // A record's lengths and whether its sequence is its raw text, in 4 bytes: the flag, the name's
  // length in 15 bits and the raw text's in 16. A record whose lengths do not fit keeps them in
  // long_ instead, which is no loss beside its 32 KB of name or 64 KB of text.
  static constexpr std::uint32_t kSeqIsRaw = 1u << 31;
  static constexpr std::uint32_t kLongName = 0x7FFF, kLongRaw = 0xFFFF;
  static constexpr std::uint32_t kLongLengths = kLongName << 16 | kLongRaw;
  struct TLongLengths {
    std::size_t Record;
    std::uint32_t NameLength, RawLength;
  };
  // A record's start in text_ (its low 32 bits; the high ones in high_) and its lengths.
  struct TEntry {
    std::uint32_t StartLow;
    std::uint32_t Lengths;
  };
  std::uint64_t StartOf(std::size_t i) const { return high_.Of(i) | index_[i].StartLow; }
  bool SeqIsRaw(std::size_t i) const { return (index_[i].Lengths & kSeqIsRaw) != 0; }
  void SetSeqIsRaw(std::size_t i, bool raw) {
    index_[i].Lengths = (index_[i].Lengths & ~kSeqIsRaw) | (raw ? kSeqIsRaw : 0);
  }
  const TLongLengths& LongLengths(std::size_t i) const;
  struct TLengths {
    std::uint32_t Name, Raw;
  };
  // Both lengths from one read of the record's word: the reader and every writer ask for them
  // record after record.
  TLengths LengthsOf(std::size_t i) const {
    const std::uint32_t word = index_[i].Lengths & ~kSeqIsRaw;
    if (word != kLongLengths) return {word >> 16, word & kLongRaw};
    const TLongLengths& l = LongLengths(i);
    return {l.NameLength, l.RawLength};
  }
  std::uint32_t NameLength(std::size_t i) const { return LengthsOf(i).Name; }
  std::uint32_t RawLength(std::size_t i) const { return LengthsOf(i).Raw; }
  // Of the last record, which is the only one whose lengths change.
  void SetLastLengths(std::uint32_t name, std::uint32_t raw);
  std::uint64_t RawStart(std::size_t i) const { return StartOf(i) + NameLength(i); }
  std::uint64_t SeqStart(std::size_t i) const { return RawStart(i) + (SeqIsRaw(i) ? 0 : RawLength(i)); }
  std::size_t EndOf(std::size_t i) const { return i + 1 < size() ? StartOf(i + 1) : text_.size(); }
  std::size_t SeqLength(std::size_t i) const { return SeqIsRaw(i) ? RawLength(i) : EndOf(i) - SeqStart(i); }
  // Moves the records on, from the last, so that record i takes `sizes[i]` bytes, at least what
  // it holds; `fill(i, held)` then writes the bytes after the `held` it brought along.
  void Spread(const std::vector<std::size_t>& sizes, const std::function<void(std::size_t i, std::size_t held)>& fill);

  // How many times records were changed other than by the reader appending them.
  std::uint64_t changes_ = 0;
  TByteBuffer text_;
  std::deque<TEntry> index_;
  THighBits high_;
  std::vector<TLongLengths> long_;
  // Whether the raw text appended to the record begun holds a lower-case letter, as the copy
  // saw it; not known once some of it was taken back.
  bool rawLower_ = false;
  bool rawLowerKnown_ = true;
};

// What a writer of the set writes, gathered into pieces that the output writes as they are
// (kDirectWriteBytes): each residue is copied once on its way to the file, also when the kept
// columns cut a row into many runs.
class TAlignOut {
 public:
  explicit TAlignOut(const TChunkSink& sink) : sink_(sink) { piece_.Reserve(kPieceBytes); }
  void Put(std::string_view bytes) {
    if (piece_.size() + bytes.size() > kPieceBytes) {
      Flush();
      if (bytes.size() >= kPieceBytes) return sink_(bytes);
    }
    piece_.Append(bytes);
  }
  void PutGaps(std::size_t n);
  // Room for `n` bytes at the end, written through the pointer, and for up to kSlack bytes past
  // them that later bytes overwrite; none when `n` bytes are too many for a piece.
  static constexpr std::size_t kSlack = 32;
  char* Room(std::size_t n) {
    if (n + kSlack > kPieceBytes) return nullptr;
    if (piece_.size() + n + kSlack > kPieceBytes) Flush();
    return piece_.Grow(n);
  }
  // Passes on what is gathered; a writer ends with it.
  void Flush() {
    if (!piece_.empty()) sink_(piece_);
    piece_.CutTo(0);
  }

 private:
  // One huge page: writes this large take fewer, larger pages of the file's cache (a piece of
  // 256 KB took the kernel a fifth more time).
  static constexpr std::size_t kPieceBytes = 32 * kDirectWriteBytes;
  const TChunkSink& sink_;
  TByteBuffer piece_;
};

// Which columns a writer writes of each sequence: runs of columns in order. A writer given one
// leaves the other columns out as it writes, and the set as it is: what RemoveGapOnlyColumns
// would keep is written without rewriting the set first.
class TColumnSelection {
 public:
  struct TRun {
    std::size_t From, Count;
  };
  explicit TColumnSelection(std::vector<TRun> runs);
  // Every column of sequences at most `length` long.
  static TColumnSelection All(std::size_t length) { return TColumnSelection({{0, length}}); }

  // The runs of the columns that `keep` marks (not 0).
  static TColumnSelection Marked(const std::vector<unsigned char>& keep);

  std::size_t Length() const { return length_; }
  // How many kept columns a sequence `seqLength` long reaches.
  std::size_t KeptOf(std::size_t seqLength) const;
  // Copies the kept columns of `seq` to `to`, which may overlap it but never lies after it, as
  // memmove allows; returns how many it copied.
  std::size_t CopyKept(std::string_view seq, char* to) const;
  // Puts the kept columns [from, from + count) of `seq`, gaps where it ends.
  void Put(TAlignOut& out, std::string_view seq, std::size_t from, std::size_t count) const;

 private:
  // Calls `take(first, n, put)` for each piece of a run among the kept columns [from, from +
  // count) that `seq` holds: its first column in `seq`, its length, and how many came before it.
  template <typename TTake>
  void ForRuns(std::string_view seq, std::size_t from, std::size_t count, const TTake& take) const;

  std::vector<TRun> runs_;
  std::vector<std::size_t> at_;  // where each run starts among the kept columns
  std::size_t length_ = 0;
};

class TSeqSet;

// Reads FASTA text as it comes, piece by piece, by the reader's rules (TSeqSet::LoadFasta),
// appending its records to a set: however the text is cut into pieces, the same records. Whole
// lines of a body go into the set in one copy, not line by line.
class TFastaReader {
 public:
  explicit TFastaReader(TSeqSet& set) : set_(set) {}
  // False once the text has ended (a byte 26).
  bool Feed(std::string_view piece);
  // Ends the last record; returns how many records the text added.
  std::uint32_t Finish();

 private:
  enum class TAt { Preamble, Name, Body };
  TSeqSet& set_;
  TAt at_ = TAt::Preamble;
  // Where the body line that the pieces so far leave open began: dropped if it holds a ">".
  std::size_t lineStart_ = 0;
  bool ended_ = false;
  std::uint32_t added_ = 0;
};

// What the residues of a set say it holds: protein when one is no nucleotide code (IUPAC codes
// and U; gaps, "?" and "." aside), else RNA when U appears and T does not, else DNA. `record`
// (from 1) and `residue` are the evidence: the first residue that is no nucleotide code, or the
// first U; 0 for DNA.
enum class TResidueKind { Dna, Rna, Protein };
struct TResidueGuess {
  TResidueKind kind = TResidueKind::Dna;
  std::size_t record = 0;
  char residue = 0;
};

// What writing a set asks of its residues, found in one pass that looks at each sequence while it
// is in the cache rather than once per question: the kind (GuessResidueKind), the first record
// (from 1; 0 for none) whose sequence holds ".", the columns that hold more than gaps
// (TSeqSet::ResidueColumns). Only what is asked is looked for.
struct TResidueQuestions {
  bool kind = false;
  bool dot = false;
  bool columns = false;
};
struct TResidueSurvey {
  TResidueGuess kind;
  std::size_t firstDot = 0;
  std::optional<TColumnSelection> residueColumns;
};
// The answers of SurveyResidues gathered one sequence at a time, in the set's order.
class TResidueTally {
 public:
  explicit TResidueTally(TResidueQuestions ask) : ask_(ask) {}
  // Whether sequences still to come can change an answer.
  bool Open() const { return (ask_.kind && !protein_) || (ask_.dot && survey_.firstDot == 0) || ask_.columns; }
  void Add(std::string_view seq);
  std::size_t Records() const { return records_; }
  // Whether it answers every question of `ask`.
  bool Answers(TResidueQuestions ask) const {
    return (!ask.kind || ask_.kind) && (!ask.dot || ask_.dot) && (!ask.columns || ask_.columns);
  }
  TResidueSurvey Result() const;

 private:
  TResidueQuestions ask_;
  std::size_t records_ = 0;
  TResidueSurvey survey_;
  TResidueGuess firstU_;
  bool anyT_ = false, protein_ = false;
  std::vector<unsigned char> keep_;
};

// The set's sequence types. The window's radio group gives 0 or 3; 1 and 2 write the DNA line as
// 0 does, so RNA, which only the command line asks for, has a code of its own.
inline constexpr std::uint8_t kSeqTypeDna = 0;
inline constexpr std::uint8_t kSeqTypeProtein = 3;
inline constexpr std::uint8_t kSeqTypeRna = 4;

class TSeqSet {
 public:
  TSeqArray Seqs;
  std::uint8_t SeqType = 0;  // kSeqTypeDna, kSeqTypeProtein or kSeqTypeRna
  std::uint32_t Count = 0;

  // Appends the records of a FASTA file; returns how many it read (0 when the file cannot be
  // opened). What the reader accepts, on purpose:
  // - any line holding ">" starts a record, named by everything after its first ">" (blanks and
  //   further ">" kept, nothing trimmed); text before that ">" is dropped;
  // - text before the first header is ignored; there is no comment syntax;
  // - body lines are joined as they are (blanks, digits, any byte kept); empty lines are skipped;
  // - LF or CR LF line ends; every CR is dropped; a byte 26 ends the text;
  // - a header with no body gives an empty sequence; nothing is checked against an alphabet.
  // A Clustal, Stockholm, PHYLIP or NEXUS file, told by its first line that is not blank (or
  // `format` when not Auto), is read by its own reader (AlignReaders.h); one that is not what its
  // format says is an EInOutError naming the line, and adds nothing.
  std::uint32_t LoadFasta(const std::string& fileName, TAlignFormat format = TAlignFormat::Auto);
  // Parses FASTA text already in memory, appending its records; the reader's rules.
  std::uint32_t AddFastaText(std::string_view text);
  // Text already in memory as LoadFasta reads a file; messages name it `inputName`.
  std::uint32_t AddAlignmentText(std::string_view text, const std::string& inputName,
                                 TAlignFormat format = TAlignFormat::Auto);
  // Has the FASTA reader answer these questions of SurveyResidues for the set, empty now, record
  // by record as it reads them, while each is in the cache: SurveyResidues then takes the answers
  // as long as nothing else has changed the set.
  void SurveyWhileReading(TResidueQuestions ask);
  // The answers gathered while reading, when they hold for the set as it is and answer `ask`.
  const TResidueTally* SurveyRead(TResidueQuestions ask) const;
  AADWord GaplessPositionTable() const;
  // Appends one sequence as it is given (sets built in memory, not read).
  void AddSeq(std::string_view name, std::string_view rawSeq, std::string_view seq);

  std::uint32_t MaxLength() const;
  void PadToMaxLength();
  AString GetSequences() const;
  void DeleteColumns(std::uint32_t pos, std::int32_t n);
  // The columns where some sequence holds other than "-" or "~" (a shorter sequence counts as a
  // gap): what RemoveGapOnlyColumns keeps.
  TColumnSelection ResidueColumns() const;
  void RemoveGapOnlyColumns();
  // The writers throw EInOutError when the file cannot be written.
  void SaveFasta(const std::string& fileName, bool append) const;
  // quoteNames: every name that is not a plain NEXUS word goes in single quotes (NexusName).
  void SaveNexus(const std::string& fileName, bool quoteNames = false);
  // The bytes the writers put into the file, piece by piece. `names`, when not empty, are
  // written in place of the records' own, one per record. `columns`, when given, are the columns
  // written, and the set is left as it is; without them every column is, and the NEXUS and
  // PHYLIP forms pad the set.
  void WriteFasta(const TChunkSink& sink, std::span<const std::string> names = {},
                  const TColumnSelection* columns = nullptr) const;
  void WriteNexus(const TChunkSink& sink, bool quoteNames = false, std::span<const std::string> names = {},
                  const TColumnSelection* columns = nullptr);
  // Sequential PHYLIP: the line "COUNT LENGTH", then a line per record: its name field
  // (PhylipNameFields) and its residues. The names must suit the form (no blank; at most
  // kPhylipStrictNameLength characters in the strict one).
  void WritePhylip(const TChunkSink& sink, bool strict, std::span<const std::string> names = {},
                   const TColumnSelection* columns = nullptr);
  // Clustal (blocks of 60 columns) and Stockholm (one row per sequence); shorter sequences are
  // padded with "-" in the file, not in the set. The names must suit the form (no blank, not
  // empty: NameRefusal), and the set too (AlignmentRefusal).
  void WriteClustal(const TChunkSink& sink, std::span<const std::string> names = {},
                    const TColumnSelection* columns = nullptr) const;
  void WriteStockholm(const TChunkSink& sink, std::span<const std::string> names = {},
                      const TColumnSelection* columns = nullptr) const;
  // Why the set cannot be written as Clustal (stockholm false) or Stockholm with these names
  // (empty: the records' own) and these columns (none: all) and read back the same, or an empty
  // text when it can: residues with a blank, no residues at all, for Stockholm a name that is
  // read as markup.
  std::string AlignmentRefusal(bool stockholm, std::span<const std::string> names = {},
                               const TColumnSelection* columns = nullptr) const;

 private:
  friend class TFastaReader;
  // Adds the record the reader has just ended to the answers gathered while reading.
  void SurveyRecordRead();
  // The columns a writer writes: those given, or else every column.
  TColumnSelection WrittenColumns(const TColumnSelection* columns) const {
    return columns != nullptr ? *columns : TColumnSelection::All(MaxLength());
  }
  // The same for the NEXUS and PHYLIP writers, which pad the set when they write every column.
  TColumnSelection PaddedColumns(const TColumnSelection* columns) {
    if (columns == nullptr) PadToMaxLength();
    return WrittenColumns(columns);
  }

  std::optional<TResidueTally> read_;
  std::uint64_t readChanges_ = 0;  // the set's changes the answers hold for
};

// The name field of strict PHYLIP: exactly this many characters, the name padded with blanks.
inline constexpr std::size_t kPhylipStrictNameLength = 10;
// The first line of a PHYLIP data set of `count` sequences of `length` residues, with its CR LF.
std::string PhylipHead(std::size_t count, std::uint32_t length);
// What comes before each record's residues: the strict field, or in the relaxed form the name
// padded to the longest name and one blank more, so the residues start in one column.
std::vector<std::string> PhylipNameFields(const std::vector<std::string_view>& names, bool strict);
// The records' names in order.
std::vector<std::string_view> NamesOf(const TSeqSet& set);

TResidueGuess GuessResidueKind(const TSeqSet& set);
TResidueSurvey SurveyResidues(const TSeqSet& set, TResidueQuestions ask);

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

std::string_view IupacBasesOf(char code);  // the bases a code stands for; "?" for none
// A name as NEXUS readers take it back: as it is when it is a plain NEXUS word, otherwise in
// single quotes with each quote inside doubled.
std::string NexusName(std::string_view name);
std::string StripChars(std::string_view s, std::string_view chars);
