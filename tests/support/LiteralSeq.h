#pragma once
// The reader and the gap-column removal written step by step as their algorithms read, to
// check the fast forms against on tricky inputs.

#include <string>

#include "ktSeq/ktSeq.h"

std::uint32_t LiteralLoadFasta(TSeqSet& set, const std::string& fileName);
void LiteralRemoveGapOnlyColumns(TSeqSet& set);
