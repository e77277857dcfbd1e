#pragma once
// Gzip-compressed bytes for the readers' tests, fuzz target and benchmarks.
#include <string>
#include <string_view>

// `text` as one gzip member, as `gzip -LEVEL` writes it.
std::string Gzipped(std::string_view text, int level = 6);
