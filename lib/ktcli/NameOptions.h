#pragma once
// The options about names for strict readers, alike in every tool that writes NEXUS or PHYLIP.

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ktSeq/SafeNames.h"

namespace ktcli {

// Adds --safe-names, --phylip-strict and --names-map FILE, read into `options`.
void AddNameOptions(CLI::App& app, TNameOptions& options);

// The usage errors among them, once the output's format is known: --phylip-strict for another
// format, --names-map without --safe-names or --phylip-strict, or naming the output. Returns 2
// after saying so (UsageError), nothing when the run goes on.
std::optional<int> CheckNameOptions(const CLI::App& app, const std::string& tool, const TNameOptions& options,
                                    bool phylip, const std::string& out);

// What the run writes: OUT, and the names map when there is one.
std::vector<std::string> OutputsWithMap(const std::string& out, const TNameOptions& options);

}  // namespace ktcli
