/*
 * Checks which format a file name selects by running a table of names through one small extension
 * map.
 */
#include "ktio/FormatByName.h"

#include <gtest/gtest.h>

namespace {

enum class TKind { Nexus, Fasta };

std::optional<TKind> KindOf(const std::string& name) {
  // With .gz mapped to Fasta, a.nex.gz shows that the last extension decides, since .nex would
  // give Nexus.
  return FormatByName<TKind>(name, {{".nex", TKind::Nexus}, {".fas", TKind::Fasta}, {".gz", TKind::Fasta}});
}

TEST(FormatByName, TakesTheLastExtensionOfTheLastPartInAnyCase) {
  const struct {
    const char* name;
    // Empty when nothing matches, as for .nex, whose leading dot starts no extension.
    std::optional<TKind> kind;
  } cases[] = {
      {"out.nex", TKind::Nexus}, {"OUT.NEX", TKind::Nexus}, {"dir/a.b.Fas", TKind::Fasta}, {"a.nex.gz", TKind::Fasta},
      {"a.fasta", std::nullopt}, {".nex", std::nullopt},    {"dir.nex/out", std::nullopt}, {"out", std::nullopt},
      {"out.", std::nullopt},    {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(KindOf(c.name), c.kind) << c.name;
}

}  // namespace
