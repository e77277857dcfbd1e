#pragma once
// The file types that the save dialogs and the open dialogs for other than alignments offer, in
// one place (an open dialog for an alignment offers every format read: kAlignmentFileFilter).
// Each is an entry of the dialog's type list and the extension added to a name typed without
// one; every list ends with "All files".

#include <initializer_list>
#include <string>

#include "TUiHost.h"

struct TFileType {
  const char* Entry;      // "Name (*.ext …)"
  const char* Extension;  // without the dot
};

inline constexpr TFileType kFastaFiles{"FASTA files (*.fas *.fasta *.fa *.fas.gz *.fasta.gz *.fa.gz)", "fas"};
inline constexpr TFileType kNexusFiles{"NEXUS files (*.nex *.nexus *.nxs)", "nex"};
inline constexpr TFileType kPhylipFiles{"PHYLIP files (*.phy *.phylip)", "phy"};
inline constexpr TFileType kClustalFiles{"Clustal files (*.aln)", "aln"};
inline constexpr TFileType kStockholmFiles{"Stockholm files (*.sto *.stk)", "sto"};
inline constexpr TFileType kTextFiles{"Text files (*.txt)", "txt"};
inline constexpr TFileType kRtfFiles{"RTF files (*.rtf)", "rtf"};
inline constexpr TFileType kSvgFiles{"SVG images (*.svg)", "svg"};
inline constexpr TFileType kPngFiles{"PNG images (*.png)", "png"};
inline constexpr TFileType kBmpFiles{"Bitmap Files (*.bmp) [8-bit!] (*.bmp)", "bmp"};
inline constexpr const char* kAllFiles = "All files (*)";

// `question` offering `types`, the first one chosen at start, then "All files".
inline TFileQuestion OfTypes(TFileQuestion question, std::initializer_list<TFileType> types) {
  question.filter.clear();
  for (const TFileType& type : types) question.filter += std::string(type.Entry) + ";;";
  question.filter += kAllFiles;
  question.defaultExt = types.size() > 0 ? types.begin()->Extension : "";
  return question;
}
