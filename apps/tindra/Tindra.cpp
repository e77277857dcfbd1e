#include "Tindra.h"

#include <limits>

#include "ktio/OutputFile.h"
#include "ktio/numtext.h"
#include "ktui/FileTypes.h"

namespace tindra {

void TTindra::ChooseInputFile() {
  TFileQuestion question;
  if (const auto path = AskExistingFile(host_, OfTypes(question, {kFastaFiles}))) note_.File = inputFile_ = *path;
}

void TTindra::Resample(const std::string& lengthText, std::uint32_t replicates, const TShard& shard) {
  if (!CheckInput(host_, inputFile_)) return;
  TSeqSet set;
  set.LoadFasta(inputFile_);
  set.PadToMaxLength();
  if (const std::string refusal = ResampleRefusal(set, inputFile_); !refusal.empty()) {
    host_.ShowError(refusal);
    return;
  }
  const auto value = TextToInt64(lengthText);
  if (!value) {
    host_.ShowError("Not a valid number: " + lengthText);
    return;
  }
  if (*value <= 0) {
    host_.ShowError(kLengthNotPositive);
    return;
  }
  if (*value > std::numeric_limits<std::uint32_t>::max()) {
    host_.ShowError(kLengthTooLarge);
    return;
  }
  TFileQuestion question;
  question.proposedName = kProposedName;
  question.askOverwrite = true;
  const auto fileName = host_.AskSaveFile(OfTypes(question, {kFastaFiles}));
  if (!fileName) return;
  if (fileName->empty()) {
    host_.ShowError(kNoOutputName);
    return;
  }
  Write(set, static_cast<std::uint32_t>(*value), replicates, shard, *fileName);
  note_.Line = WroteLine(
      *fileName, Counted(set.Count, "sequence") + " of " + Counted(static_cast<std::uint64_t>(*value), "column"));
}

void TTindra::Write(const TSeqSet& set, std::uint32_t length, std::uint32_t replicates, const TShard& shard,
                    const std::string& fileName) {
  // A run uses up its draws whether or not they reach the file, so the next run goes on from
  // the same place in the stream either way. Each replicate takes `length` draws, so a shard
  // starts that many times its first replicate into the stream.
  const std::uint64_t first = shard.Begin(replicates);
  const std::uint64_t end = shard.End(replicates);
  TRandomStream draws = random_;
  draws.Skip(length * first);
  random_.Skip(std::uint64_t{length} * replicates);
  host_.RunWork([&] {
    const TResampler resampler(set);
    // How far the run has come: the bytes written of all it writes, ">" + name + CR LF and the
    // drawn characters + CR LF for each sequence of each replicate.
    std::uint64_t perReplicate = 0;
    for (const TSeq s : set.Seqs) perReplicate += s.Name.size() + 5 + length;
    const double total = static_cast<double>(perReplicate * (end - first));
    std::uint64_t written = 0;
    TWorkState* work = CurrentWork();
    WriteFileStreamed(fileName, false, [&](const TChunkSink& sink) {
      const TChunkSink counted = [&](std::string_view piece) {
        sink(piece);
        written += piece.size();
        if (work != nullptr) work->SetProgress(static_cast<double>(written) / total);
      };
      // Counting is for the window alone; a headless run writes straight on.
      const TChunkSink& out = work != nullptr ? counted : sink;
      for (std::uint64_t r = first; r < end; ++r) resampler.Write(length, draws, out);
    });
  });
}

void TTindra::About() { host_.ShowMessage(kAbout); }

}  // namespace tindra
