// Any bytes through the binding-site reader; checks what must hold whatever the input.
#include <cstdint>

#include "FuzzCheck.h"
#include "FuzzFile.h"
#include "TFFile.h"
#include "ktui/TQueuedUiHost.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  veltra::TaTFSet sets;
  TQueuedUiHost host;
  if (!ReadFuzzInput(data, size, [&](const std::string& name) { veltra::ReadTFFile(name, sets, host); })) {
    Check(host.Shown().empty());
    return 0;
  }
  Check(host.Shown().size() <= 1);
  if (host.Shown().empty()) {
    // A clean read gives every set its colour and rows of equal length in every column it uses.
    Check(!sets.empty());
    for (std::uint32_t k = 0; k < sets.size(); ++k) {
      const auto& s = sets[k];
      const std::size_t rows = s.SeqNames.size();
      Check(s.Color == veltra::SetColor(k) && rows > 0);
      Check(s.Positions.size() == rows && s.Labels.size() == rows);
      Check((s.MatchType == veltra::kMatchLength ? s.Lengths.size() : s.Sites.size()) == rows);
    }
  }
  return 0;
}
