#include "Quarvo.h"

#include "ktio/InputFile.h"

namespace quarvo {

void TQuarvo::LoadSeq(TAlignFormat inFormat) {
  TFileQuestion question;
  question.filter = kAlignmentFileFilter;
  const auto name = host_.AskOpenFile(question);
  // A chosen file that is not there is passed over in silence; one that cannot be read is not.
  if (!name || !InputExists(*name) || !CheckInput(host_, *name)) return;
  set_.LoadFasta(*name, inFormat);
}

std::optional<std::string> TQuarvo::AskSaveName(bool removeGapColumns) {
  if (set_.Count == 0) {
    host_.ShowMessage(kNothingLoaded);
    return std::nullopt;
  }
  TFileQuestion question;
  question.proposedName = lastSaveName_;
  question.askOverwrite = true;
  auto name = host_.AskSaveFile(question);
  if (!name) return name;
  lastSaveName_ = *name;
  if (removeGapColumns) set_.RemoveGapOnlyColumns();
  return name;
}

void TQuarvo::MakeNex(bool protein, bool removeGapColumns, bool quoteNames) {
  const auto name = AskSaveName(removeGapColumns);
  if (!name) return;
  set_.SeqType = protein ? 3 : 0;
  set_.SaveNexus(*name, quoteNames);
}

void TQuarvo::MakeFas(bool removeGapColumns) {
  if (const auto name = AskSaveName(removeGapColumns)) set_.SaveFasta(*name, false);
}

void TQuarvo::MakeClustal(bool removeGapColumns) {
  if (const auto name = AskSaveName(removeGapColumns)) set_.SaveClustal(*name);
}

void TQuarvo::MakeStockholm(bool removeGapColumns) {
  if (const auto name = AskSaveName(removeGapColumns)) set_.SaveStockholm(*name);
}

void TQuarvo::About() { host_.ShowMessage(kAbout); }

}  // namespace quarvo
