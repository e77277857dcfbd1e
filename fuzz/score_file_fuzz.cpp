// Any bytes through the conservation score reader; checks what must hold whatever the input.
#include <cstdint>

#include "FuzzCheck.h"
#include "FuzzFile.h"
#include "ScoreFile.h"
#include "ktui/TQueuedUiHost.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  veltra::TConserved d;
  TQueuedUiHost host;
  if (!ReadFuzzInput(data, size, [&](const std::string& name) { veltra::ReadScoreFile(name, d, host); })) {
    Check(host.Shown().empty());
    return 0;
  }
  // A failure ends the reading with one message box; a clean read shows none.
  Check(host.Shown().size() <= 1);
  Check(d.StatNames.size() == d.Stats.size());
  if (host.Shown().empty()) {
    // A clean read holds a full table: every score has a threshold and one value per window.
    const auto n = static_cast<std::size_t>(d.NScores);
    Check(n > 0 && d.ScoreNames.size() == n && d.Thresholds.size() == n && d.Scores.size() == n);
    Check(d.WinStart.size() == d.WinEnd.size() && !d.WinStart.empty());
    for (const auto& column : d.Scores) Check(column.size() == d.WinStart.size());
  }
  return 0;
}
