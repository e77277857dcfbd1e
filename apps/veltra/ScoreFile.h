#pragma once
// The conservation score file: windows of alignment columns with one or more scores each, and a
// threshold per score.

#include <cstdint>
#include <string>

#include "ktio/ktio.h"

class TUiHost;

namespace veltra {

struct TConserved {
  std::int32_t NScores = 0;
  AString ScoreNames;
  AExt Thresholds;
  AAExt Scores;  // [score][window]
  AString StatNames;
  AAExt Stats;  // [row][score]
  ADWord WinStart;
  ADWord WinEnd;
};

// Fills `data` in place. Each failure is shown as a message box and ends the reading; what was
// stored before the failing step stays, the rest keeps what it held.
void ReadScoreFile(const std::string& fileName, TConserved& data, TUiHost& host);

}  // namespace veltra
