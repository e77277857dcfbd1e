#include "Tindra.h"

#include <limits>

#include "ktio/ktfile.h"
#include "ktio/numtext.h"

namespace tindra {

void TTindra::ChooseInputFile() {
  TFileQuestion question;
  question.startDir = programDir_;
  question.filter = "FASTA files (*.fas);;All files (*)";
  if (const auto path = AskExistingFile(host_, question)) inputFile_ = *path;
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
  const auto fileName = host_.AskSaveFile(question);
  if (!fileName) return;
  if (fileName->empty()) {
    host_.ShowError(kNoOutputName);
    return;
  }
  Write(set, static_cast<std::uint32_t>(*value), replicates, shard, *fileName);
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
  const TBusy busy(host_);
  const TResampler resampler(set);
  WriteFileStreamed(fileName, false, [&](const TChunkSink& sink) {
    TWriteBehind out(sink, kWriteBehindBytes);
    for (std::uint64_t r = first; r < end; ++r) resampler.Write(length, draws, out);
    out.Finish();
  });
}

void TTindra::About() { host_.ShowMessage(kAbout); }

}  // namespace tindra
