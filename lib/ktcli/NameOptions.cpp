/*
 * Registers the name options with the parser, checks them against one another, and lists the files
 * a run will write. The parser fills the caller's TNameOptions by reference, so that object must
 * outlive the parsing, and the other two functions are of use only after it. An empty namesMap
 * means throughout that no map is wanted.
 */
#include "NameOptions.h"

#include "Headless.h"
#include "ktio/FileNames.h"

namespace ktcli {

void AddNameOptions(CLI::App& app, TNameOptions& options) {
  app.add_flag("--safe-names", options.safeNames,
               "Every name a plain word (letters, digits and _; each run of other characters one _), made "
               "unique with _2, _3 ... in input order");
  app.add_flag("--phylip-strict", options.phylipStrict,
               "PHYLIP only: names in a field of 10 characters, cut and made unique as --safe-names does");
  app.add_option("--names-map", options.namesMap,
                 "With --safe-names or --phylip-strict: write the table old name TAB new name to this file")
      ->check(NotEmpty());
}

std::optional<int> CheckNameOptions(const CLI::App& app, const std::string& tool, const TNameOptions& options,
                                    bool phylip, const std::string& out) {
  if (options.phylipStrict && !phylip) return UsageError(app, tool, "--phylip-strict applies to PHYLIP output only");
  if (!options.namesMap.empty() && !options.safeNames && !options.phylipStrict) {
    return UsageError(app, tool, "--names-map needs --safe-names or --phylip-strict");
  }
  // Compared as files, not as text, so "map.txt" is caught against "./map.txt", and "-" against
  // "/dev/fd/1".
  if (!options.namesMap.empty() && SameOutput(options.namesMap, out)) {
    return UsageError(app, tool, "--names-map names the output " + out);
  }
  return std::nullopt;
}

std::vector<std::string> OutputsWithMap(const std::string& out, const TNameOptions& options) {
  std::vector<std::string> outputs{out};
  if (!options.namesMap.empty()) outputs.push_back(options.namesMap);
  return outputs;
}

}  // namespace ktcli
