#include "Tindra.h"

#include <algorithm>
#include <limits>

#include "ktio/FormatByName.h"
#include "ktio/OutputFile.h"
#include "ktio/numtext.h"
#include "ktui/FileTypes.h"

namespace tindra {

TFormat TTindra::FormatOfName(const std::string& fileName) {
  return FormatByName<TFormat>(fileName, {{".phy", TFormat::Phylip}, {".phylip", TFormat::Phylip}})
      .value_or(TFormat::Fasta);
}

void TTindra::ChooseInputFile() {
  TFileQuestion question;
  question.filter = kAlignmentFileFilter;
  if (const auto path = AskExistingFile(host_, question)) note_.File = inputFile_ = *path;
}

void TTindra::Resample(const std::optional<std::string>& lengthText, std::uint32_t replicates, const TShard& shard,
                       const TOutput& output, TAlignFormat inFormat) {
  if (!CheckInput(host_, inputFile_)) return;
  TSeqSet set;
  set.LoadFasta(inputFile_, inFormat);
  const std::uint32_t columns = set.MaxLength();
  const auto shorter = static_cast<std::uint32_t>(
      std::count_if(set.Seqs.begin(), set.Seqs.end(), [columns](const TSeq& s) { return s.Seq.size() < columns; }));
  set.PadToMaxLength();
  if (const std::string refusal = ResampleRefusal(set, inputFile_); !refusal.empty()) {
    host_.ShowError(refusal);
    return;
  }
  const auto length = Length(lengthText, columns);
  if (!length) return;
  TFileQuestion question;
  question.proposedName = kProposedName;
  question.askOverwrite = true;
  const auto fileName = host_.AskSaveFile(OfTypes(question, {kFastaFiles, kPhylipFiles}));
  if (!fileName) return;
  if (fileName->empty()) {
    host_.ShowError(kNoOutputName);
    return;
  }
  // Said once the output is there, so that a refusal stays the only word.
  const bool written = Write(set, *length, replicates, shard, *fileName, output);
  if (written) note_.Line = WroteLine(*fileName, Counted(set.Count, "sequence") + " of " + Counted(*length, "column"));
  if (written && shorter > 0) {
    host_.ShowNote(IntStr(shorter) + " of " + IntStr(set.Count) + " sequences were shorter than the longest (" +
                   IntStr(columns) + " characters) and were padded with - to its length");
  }
}

std::optional<std::uint32_t> TTindra::Length(const std::optional<std::string>& lengthText, std::uint32_t columns) {
  if (!lengthText) return columns;
  const auto value = TextToInt64(*lengthText);
  if (!value) {
    host_.ShowError("Not a valid number: " + *lengthText);
    return std::nullopt;
  }
  if (*value <= 0) {
    host_.ShowError(kLengthNotPositive);
    return std::nullopt;
  }
  if (*value > std::numeric_limits<std::uint32_t>::max()) {
    host_.ShowError(kLengthTooLarge);
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(*value);
}

std::vector<std::string> TTindra::Heads(const TSeqSet& set, const TOutput& output, std::vector<std::string>& names) {
  const bool phylip = output.format == TFormat::Phylip;
  const auto own = NamesOf(set);
  if (phylip && !output.names.safeNames) {
    if (const std::string refusal = NameRefusal(own, TNameReader::Phylip); !refusal.empty()) {
      host_.ShowError(refusal);
      return {};
    }
    if (const std::string hint = NameHint(own, TNameReader::Phylip); !hint.empty()) host_.ShowNote(hint);
  }
  names = NamesToWrite(own, output.names, phylip);
  std::vector<std::string_view> written = own;
  if (!names.empty()) written.assign(names.begin(), names.end());
  if (phylip) return PhylipNameFields(written, output.names.phylipStrict);
  std::vector<std::string> heads;
  heads.reserve(written.size());
  for (const auto n : written) heads.push_back(FastaHead(n));
  return heads;
}

bool TTindra::Write(const TSeqSet& set, std::uint32_t length, std::uint32_t replicates, const TShard& shard,
                    const std::string& fileName, const TOutput& output) {
  std::vector<std::string> names;
  std::vector<std::string> heads = Heads(set, output, names);
  if (heads.empty()) return false;
  // A run uses up its draws whether or not they reach the file, so the next run goes on from
  // the same place in the stream either way. Each replicate takes `length` draws, so a shard
  // starts that many times its first replicate into the stream.
  const std::uint64_t first = shard.Begin(replicates);
  const std::uint64_t end = shard.End(replicates);
  TRandomStream draws = random_;
  draws.Skip(length * first);
  random_.Skip(std::uint64_t{length} * replicates);
  const std::string dataSetHead = output.format == TFormat::Phylip ? PhylipHead(set.Seqs.size(), length) : "";
  // How far the run has come: the bytes written of about all it writes, each sequence's head,
  // its drawn characters and a line end, in every replicate.
  std::uint64_t perReplicate = dataSetHead.size();
  for (const std::string& head : heads) perReplicate += head.size() + length + 2;
  const double total = static_cast<double>(perReplicate * (end - first));
  host_.RunWork([&] {
    const TResampler resampler(set, std::move(heads));
    std::uint64_t written = 0;
    TWorkState* work = CurrentWork();
    WriteFileStreamed(fileName, false, [&](const TChunkSink& sink) {
      const TChunkSink counted = [&](std::string_view piece) {
        sink(piece);
        written += piece.size();
        if (work != nullptr) work->SetProgress(static_cast<double>(written) / total);
      };
      // Counting is for the window alone; a headless run writes straight on.
      const TChunkSink& target = work != nullptr ? counted : sink;
      // The next replicates are drawn while these are written.
      TWriteBehind out(target, kWriteBehindBytes);
      for (std::uint64_t r = first; r < end; ++r) {
        if (!dataSetHead.empty()) out.Put(dataSetHead);
        resampler.Write(length, draws, out);
      }
      out.Finish();
    });
  });
  if (!output.names.namesMap.empty() && !names.empty()) SaveNamesMap(output.names.namesMap, NamesOf(set), names);
  return true;
}

void TTindra::About() { host_.ShowMessage(kAbout); }

}  // namespace tindra
