#pragma once
// Skelby's measure and report transcribed step by step: every window summed position by
// position with one score look-up each, the whole report held in memory and every value
// printed by the general decimal conversion. Slow on purpose: it is the yardstick of the fast
// program, for its speed (bench/skelby/skelby.sh) and for its bits (tests/skelby).

#include <cstdint>
#include <string>

#include "MismatchEngine.h"
#include "kttf/kttf.h"

namespace skelby::literal {

std::uint32_t ScanWindows(std::string a, std::string b, std::uint32_t step, std::uint32_t length, TSeqType type,
                          ASingle& withGaps, ASingle& withoutGaps);
TScanBlock AnalyseWindowLength(const TSeqSet& set, std::uint32_t step, std::uint32_t length, TSeqType type);
void FormatScanBlock(const TScanBlock& block, std::uint32_t step, TSeqType type, const TSeqSet& set, Ttf& report);
Ttf BuildMismatchReport(const TSeqSet& set, std::uint32_t step, const ADWord& lengths, TSeqType type);

}  // namespace skelby::literal
