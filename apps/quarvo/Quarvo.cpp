/*
 * Loads alignment files into one shared set and writes that set in the format asked for. LoadSeq
 * adds a file's records; MakeNex and MakeFas fill in options and hand them to Write, which asks
 * for a name, surveys the residues, checks type and names, then streams the file. When gap-only
 * columns are left out, the writer skips them in the output and only marks the set as owing the
 * change. Settle pays that debt before the next load or write, so whatever reads the set after a
 * write has to go through it first.
 */
#include "Quarvo.h"

#include "ktio/FormatByName.h"
#include "ktio/InputFile.h"
#include "ktio/OutputFile.h"

namespace quarvo {

namespace {

const char* KindName(TResidueKind kind) {
  switch (kind) {
    case TResidueKind::Dna:
      return "DNA";
    case TResidueKind::Rna:
      return "RNA";
    case TResidueKind::Protein:
      break;
  }
  return "protein";
}

// The record number and residue are used only where the guess rests on one record; DNA is the
// verdict when nothing spoke against it, so it has no record to cite.
std::string Evidence(const TResidueGuess& guess) {
  const std::string record = "record " + IntStr(static_cast<std::uint32_t>(guess.record));
  switch (guess.kind) {
    case TResidueKind::Dna:
      return "every residue is a nucleotide code";
    case TResidueKind::Rna:
      return record + " holds U and none holds T";
    case TResidueKind::Protein:
      break;
  }
  return record + " holds " + std::string(1, guess.residue) + ", which is no nucleotide code";
}

// The save dialog's type for a format.
const TFileType& TypeOf(TFormat format) {
  switch (format) {
    case TFormat::Nexus:
      return kNexusFiles;
    case TFormat::Fasta:
      return kFastaFiles;
    case TFormat::Phylip:
      return kPhylipFiles;
    case TFormat::Clustal:
      return kClustalFiles;
    case TFormat::Stockholm:
      break;
  }
  return kStockholmFiles;
}

// What the writer asks of the residues: the type for NEXUS, a "." for the forms whose readers
// refuse it, the columns to keep when gap-only ones go.
TResidueQuestions QuestionsOf(const TWriteOptions& options) {
  // Each answer is read back in Write only under the same condition: the kind for NEXUS, the dot
  // for all but FASTA, the columns when gap removal is on. A change here has to be matched there.
  return {.kind = options.format == TFormat::Nexus,
          .dot = options.format != TFormat::Fasta,
          .columns = options.removeGapColumns};
}

}  // namespace

std::optional<TFormat> TQuarvo::FormatOfName(const std::string& fileName) {
  return FormatByName<TFormat>(fileName, {{".nex", TFormat::Nexus},
                                          {".nexus", TFormat::Nexus},
                                          {".nxs", TFormat::Nexus},
                                          {".fas", TFormat::Fasta},
                                          {".fasta", TFormat::Fasta},
                                          {".fa", TFormat::Fasta},
                                          {".phy", TFormat::Phylip},
                                          {".phylip", TFormat::Phylip},
                                          {".aln", TFormat::Clustal},
                                          {".sto", TFormat::Stockholm},
                                          {".stk", TFormat::Stockholm}});
}

void TQuarvo::LoadSeq(TAlignFormat inFormat) {
  TFileQuestion question;
  question.filter = kAlignmentFileFilter;
  const auto name = host_.AskOpenFile(question);
  // A chosen file that is not there is passed over in silence; one that cannot be read is not.
  if (!name || !InputExists(*name) || !CheckInput(host_, *name)) return;
  // The work captures the local name by reference, so it must be finished before LoadSeq returns.
  // Settle comes first because the owed removal belongs to the records already written; after the
  // load it would be worked out over the new ones as well.
  host_.RunWork([this, &name, inFormat] {
    Settle();
    set_.LoadFasta(*name, inFormat);
  });
  ++filesLoaded_;
  // The text counts the whole set, not this file alone: a second file of 4 records after one of 8
  // reads as 12 sequences from 2 files.
  note_ = {*name, "Loaded " + LoadedText()};
}

std::string TQuarvo::LoadedText() const {
  return Counted(set_.Count, "sequence") + " from " + Counted(filesLoaded_, "file");
}

void TQuarvo::NoteWritten(const std::string& fileName, std::size_t columns) {
  // Only the line changes; the note goes on naming the file loaded last.
  note_.Line = WroteLine(
      fileName, Counted(set_.Count, "sequence") + " of " + Counted(static_cast<std::uint32_t>(columns), "column"));
}

void TQuarvo::Settle() {
  // Gap-only columns go before the padding, so the sequences are padded to the length left after
  // the removal. Clearing both flags makes a second call do nothing.
  if (owesGapRemoval_) set_.RemoveGapOnlyColumns();
  if (owesPadding_) set_.PadToMaxLength();
  owesGapRemoval_ = owesPadding_ = false;
}

std::optional<std::string> TQuarvo::AskSaveName(const TFileType& type) {
  TFileQuestion question;
  question.proposedName = lastSaveName_;
  question.askOverwrite = true;
  auto name = host_.AskSaveFile(OfTypes(question, {type}));
  // A cancelled dialog keeps the earlier name, which is then proposed again next time, whichever
  // writer asks.
  if (name) lastSaveName_ = *name;
  return name;
}

void TQuarvo::MakeNex(bool protein, bool removeGapColumns, bool quoteNames) {
  TWriteOptions options;
  // The choice here is DNA or protein, never Auto, so residues that disagree bring up the message
  // of CheckedSeqType. Equal names are not refused, as refuseEqualNames keeps its default.
  options.type = protein ? TTypeChoice::Protein : TTypeChoice::Dna;
  options.removeGapColumns = removeGapColumns;
  options.quoteNames = quoteNames;
  Write(options);
}

void TQuarvo::MakeFas(bool removeGapColumns) {
  TWriteOptions options;
  options.format = TFormat::Fasta;
  options.removeGapColumns = removeGapColumns;
  Write(options);
}

// Auto matches none of the three tests, so the guess stands and no message appears. With Dna
// chosen and a guess of Protein the message names both kinds, yet the DNA code is returned: the
// choice wins over the evidence.
std::uint8_t TQuarvo::CheckedSeqType(TTypeChoice choice, const TResidueGuess& guess) {
  TResidueKind chosen = guess.kind;
  if (choice == TTypeChoice::Dna) chosen = TResidueKind::Dna;
  if (choice == TTypeChoice::Rna) chosen = TResidueKind::Rna;
  if (choice == TTypeChoice::Protein) chosen = TResidueKind::Protein;
  if (chosen != guess.kind) {
    host_.ShowMessage(std::string("The sequences look like ") + KindName(guess.kind) + " (" + Evidence(guess) +
                      "), but " + KindName(chosen) + " was chosen");
  }
  switch (chosen) {
    case TResidueKind::Dna:
      return kSeqTypeDna;
    case TResidueKind::Rna:
      return kSeqTypeRna;
    case TResidueKind::Protein:
      break;
  }
  return kSeqTypeProtein;
}

bool TQuarvo::CheckNames(const TWriteOptions& options, std::size_t firstDot) {
  const bool nexus = options.format == TFormat::Nexus, phylip = options.format == TFormat::Phylip;
  // FASTA would fall through to the Stockholm reader here, so callers must not pass it; Write
  // skips this check for FASTA.
  const TNameReader reader = nexus                                ? TNameReader::Nexus
                             : phylip                             ? TNameReader::Phylip
                             : options.format == TFormat::Clustal ? TNameReader::Clustal
                                                                  : TNameReader::Stockholm;
  if (const std::size_t dot = firstDot; dot != 0 && options.format != TFormat::Clustal) {
    const std::string what = options.format == TFormat::Stockholm
                                 ? "Stockholm readers take it for a gap"
                                 : std::string(nexus ? "NEXUS" : "PHYLIP") +
                                       " readers refuse it or take it for the residue of the first sequence";
    // The record number counts from 1 and the set from 0: a firstDot of 3 names Seqs[2].
    host_.ShowNote("Record " + IntStr(static_cast<std::uint32_t>(dot)) + " (" + std::string(set_.Seqs[dot - 1].Name) +
                   ") holds \".\", which is no residue: " + what);
  }
  // With safe names asked for, the set's own names are not the ones to judge. The remark on the
  // dot stands above this line because it concerns residues and is due either way.
  if (options.names.safeNames) return true;
  const auto names = NamesOf(set_);
  // A NEXUS with equal names passes only when refuseEqualNames is off; the other formats are
  // always tested. Quoting does not lift the refusal, only the hint below.
  if (options.refuseEqualNames || !nexus) {
    if (const std::string refusal = NameRefusal(names, reader); !refusal.empty()) {
      host_.ShowError(refusal);
      return false;
    }
  }
  // Clustal and Stockholm readers take any word as a name.
  if (!options.quoteNames && (nexus || phylip)) {
    if (const std::string hint = NameHint(names, reader); !hint.empty()) host_.ShowNote(hint);
  }
  return true;
}

void TQuarvo::Write(const TWriteOptions& options) {
  if (set_.Count == 0) {
    host_.ShowMessage(kNothingLoaded);
    return;
  }
  const auto name = AskSaveName(TypeOf(options.format));
  if (!name) return;
  // The survey below must see the set as the last writer meant to leave it. A debt of padding
  // arises only together with one of gap removal, so testing this one flag is enough.
  if (owesGapRemoval_) host_.RunWork([this] { Settle(); });
  const bool nexus = options.format == TFormat::Nexus, fasta = options.format == TFormat::Fasta;
  TResidueSurvey survey = SurveyResidues(set_, QuestionsOf(options));
  // The type is settled before the names are checked, so its message appears even if the names
  // then stop the write.
  if (nexus) set_.SeqType = CheckedSeqType(options.type, survey.kind);
  if (!fasta && !CheckNames(options, survey.firstDot)) return;
  bool refused = false;
  std::vector<std::string> names;
  std::size_t columns = 0;
  host_.RunWork([&] {
    std::optional<TColumnSelection>& kept = survey.residueColumns;
    // When every column holds a residue the selection is dropped: the plain path is taken and the
    // set owes nothing. With 120 columns of which 5 are only gaps, the selection holds 115 and
    // stays.
    if (kept && kept->Length() == set_.MaxLength()) kept.reset();
    const TColumnSelection* written = kept ? &*kept : nullptr;
    owesGapRemoval_ = written != nullptr;
    names = NamesToWrite(NamesOf(set_), options.names, options.format == TFormat::Phylip);
    if (options.format == TFormat::Clustal || options.format == TFormat::Stockholm) {
      if (const std::string refusal = set_.AlignmentRefusal(options.format == TFormat::Stockholm, names, written);
          !refusal.empty()) {
        host_.ShowError(refusal);
        // The return below leaves only the lambda, so this flag tells Write to stop before it
        // notes a file that was not written.
        refused = true;
        return;
      }
    }
    WriteFileStreamed(*name, false, [&](const TChunkSink& sink) {
      switch (options.format) {
        case TFormat::Nexus:
          // Padding is owed only if columns were left out here. FASTA, Clustal and Stockholm do
          // not set it.
          owesPadding_ = owesGapRemoval_;
          set_.WriteNexus(sink, options.quoteNames, names, written);
          break;
        case TFormat::Fasta:
          set_.WriteFasta(sink, names, written);
          break;
        case TFormat::Phylip:
          owesPadding_ = owesGapRemoval_;
          set_.WritePhylip(sink, options.names.phylipStrict, names, written);
          break;
        case TFormat::Clustal:
          set_.WriteClustal(sink, names, written);
          break;
        case TFormat::Stockholm:
          set_.WriteStockholm(sink, names, written);
          break;
      }
    });
    columns = written != nullptr ? written->Length() : set_.MaxLength();
  });
  if (refused) return;
  NoteWritten(*name, columns);
  // Read after writing: padding moves the set's text, and the views with it.
  if (!options.names.namesMap.empty() && !names.empty()) SaveNamesMap(options.names.namesMap, NamesOf(set_), names);
}

void TQuarvo::ExpectWrite(const TWriteOptions& options) {
  // Once the set holds records the request is ignored, since those were read without the questions
  // being asked.
  if (set_.Count == 0) set_.SurveyWhileReading(QuestionsOf(options));
}

void TQuarvo::About() { host_.ShowMessage(kAbout); }

}  // namespace quarvo
