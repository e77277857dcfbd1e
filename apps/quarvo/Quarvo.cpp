#include "Quarvo.h"

#include "ktio/InputFile.h"

namespace quarvo {

void TQuarvo::LoadSeq() {
  const auto name = host_.AskOpenFile(OfTypes({}, {kFastaFiles}));
  // A chosen file that is not there is passed over in silence; one that cannot be read is not.
  if (!name || !InputExists(*name) || !CheckInput(host_, *name)) return;
  host_.RunWork([this, &name] { set_.LoadFasta(*name); });
  ++filesLoaded_;
  note_ = {*name, "Loaded " + LoadedText()};
}

std::string TQuarvo::LoadedText() const {
  return Counted(set_.Count, "sequence") + " from " + Counted(filesLoaded_, "file");
}

void TQuarvo::NoteWritten(const std::string& fileName) {
  note_.Line = WroteLine(fileName, Counted(set_.Count, "sequence") + " of " + Counted(set_.MaxLength(), "column"));
}

std::optional<std::string> TQuarvo::AskSaveName(const TFileType& type) {
  TFileQuestion question;
  question.proposedName = lastSaveName_;
  question.askOverwrite = true;
  auto name = host_.AskSaveFile(OfTypes(question, {type}));
  if (name) lastSaveName_ = *name;
  return name;
}

void TQuarvo::MakeNex(bool protein, bool removeGapColumns, bool quoteNames) {
  if (set_.Count == 0) {
    host_.ShowMessage(kNothingLoaded);
    return;
  }
  const auto name = AskSaveName(kNexusFiles);
  if (!name) return;
  set_.SeqType = protein ? 3 : 0;
  host_.RunWork([&] {
    if (removeGapColumns) set_.RemoveGapOnlyColumns();
    set_.SaveNexus(*name, quoteNames);
  });
  NoteWritten(*name);
}

void TQuarvo::MakeFas(bool removeGapColumns) {
  if (set_.Count == 0) {
    host_.ShowMessage(kNothingLoaded);
    return;
  }
  const auto name = AskSaveName(kFastaFiles);
  if (!name) return;
  host_.RunWork([&] {
    if (removeGapColumns) set_.RemoveGapOnlyColumns();
    set_.SaveFasta(*name, false);
  });
  NoteWritten(*name);
}

void TQuarvo::About() { host_.ShowMessage(kAbout); }

}  // namespace quarvo
