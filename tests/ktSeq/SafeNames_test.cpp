// The name rules for strict readers: plain words, unique in input order, cut to a limit; and
// the refusals and the remark that the writers of NEXUS and PHYLIP give.
#include "ktSeq/SafeNames.h"

#include <gtest/gtest.h>

#include "TestFiles.h"

namespace {

// The views point into the argument. A temporary list lives until the end of the full expression,
// so Views({...}) can stand inside a call, but its result must not be kept in a variable.
std::vector<std::string_view> Views(const std::vector<std::string>& names) { return {names.begin(), names.end()}; }

TEST(SafeNames, PlainWordsUniqueInInputOrder) {
  // A limit of 0 means no limit. The bare form goes to the first record that comes to it, even
  // when a later one is already named so: the empty name takes unnamed, and the record called
  // unnamed becomes unnamed_3. Numbered forms do avoid names in the input: the second a_b skips
  // a_b_2, which record 3 holds, and becomes a_b_3.
  const struct {
    const char* name;
    std::vector<std::string> in;
    std::size_t limit;
    std::vector<std::string> out;
  } rows[] = {
      {"runs of other characters become one _, none at the ends",
       {"Homo sapiens/COI [x]", "it's-a|b", "plain_1", "__kept__", " (x) "},
       0,
       {"Homo_sapiens_COI_x", "it_s_a_b", "plain_1", "__kept__", "x"}},
      {"nothing left: unnamed, made unique as the rest",
       {"", "---", "unnamed"},
       0,
       {"unnamed", "unnamed_2", "unnamed_3"}},
      {"a form that a record holds as it is is not handed to another",
       {"a b", "a-b", "a_b_2", "a b"},
       0,
       {"a_b", "a_b_3", "a_b_2", "a_b_4"}},
      {"cut to the limit, the suffix within it",
       {"Homo_sapiens_1", "Homo_sapiens_2", "Homo_sapie", "Pan"},
       10,
       {"Homo_sapie", "Homo_sap_2", "Homo_sap_3", "Pan"}},
      {"unique names stay as they are", {"a", "b", "c"}, 10, {"a", "b", "c"}},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(SafeNames(Views(row.in), row.limit), row.out) << row.name;
  }
  // Ten equal names and more: the suffix grows and the name gives way to it.
  const std::vector<std::string> many(11, "abcdefghijkl");
  const auto made = SafeNames(Views(many), 10);
  EXPECT_EQ(made[1], "abcdefgh_2");
  // The eleventh record's suffix _11 takes three of the ten characters, which leaves seven letters
  // where _2 left eight.
  EXPECT_EQ(made[10], "abcdefg_11");
  for (const auto& m : made) EXPECT_LE(m.size(), 10u) << m;
}

TEST(SafeNames, CutNamesKeepTheirCharacters) {
  EXPECT_EQ(CutNames(Views({"Homo sapiens A", "Homo sapiens B", "x y"}), 10),
            (std::vector<std::string>{"Homo sapie", "Homo sap_2", "x y"}));
  // The suffix _2 alone fills a limit of 2 and leaves no room for the name, so CutNames throws
  // instead of returning equal or longer names.
  EXPECT_THROW(CutNames(Views({"a", "a"}), 2), std::length_error);
}

TEST(SafeNames, RefusalsAndTheHint) {
  // Messages count records from 1, so the equal names at indexes 1 and 3 are records 2 and 4.
  const std::vector<std::string> dup{"a", "b c", "d", "b c"};
  EXPECT_EQ(NameRefusal(Views(dup), TNameReader::Nexus),
            "Records 2 and 4 are both named \"b c\": NEXUS readers need names that differ (--safe-names makes them "
            "unique)");
  // A blank ends a PHYLIP name but not a quoted NEXUS one.
  const std::vector<std::string> blank{"a", "b\tc"};
  EXPECT_EQ(NameRefusal(Views(blank), TNameReader::Nexus), "");
  EXPECT_EQ(NameRefusal(Views(blank), TNameReader::Phylip),
            "The name \"b\tc\" of record 2 holds a blank, where PHYLIP readers end the name (--safe-names makes "
            "every name a plain word)");
  EXPECT_EQ(NameRefusal(Views({"a", ""}), TNameReader::Phylip),
            "The name of record 2 is empty, which PHYLIP readers cannot take (--safe-names names it)");
  EXPECT_EQ(NameRefusal(Views({"a", "b"}), TNameReader::Phylip), "");

  const std::vector<std::string> odd{"plain", "sp|P69905|HBA", "x y"};
  const std::string hint =
      "Names such as \"sp|P69905|HBA\" (record 2) hold other characters than letters, digits and _, which strict "
      "readers refuse: --safe-names makes every name a plain word";
  // Quoting is offered for NEXUS only. The hint names just the first odd record, although "x y" is
  // odd too.
  EXPECT_EQ(NameHint(Views(odd), TNameReader::Nexus), hint + ", -q quotes them");
  EXPECT_EQ(NameHint(Views(odd), TNameReader::Phylip), hint);
  EXPECT_EQ(NameHint(Views({"a_1", "B2"}), TNameReader::Nexus), "");
}

TEST(SafeNames, MapIsOldTabNewPerLine) {
  TTempDir dir;
  // Unchanged names are listed as well, so the map has a line for both records.
  SaveNamesMap(dir / "map.tsv", Views({"a b", "c"}), {"a_b", "c"});
  EXPECT_EQ(ReadText(dir / "map.tsv"), "a b\ta_b\r\nc\tc\r\n");
}

}  // namespace
