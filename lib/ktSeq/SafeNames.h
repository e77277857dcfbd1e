#pragma once
// Names that strict readers of NEXUS and PHYLIP take as they are: plain words, unique, within a
// length limit, with a table from the old names to the new ones so that results can be mapped
// back. One rule for every tool that writes names for such readers.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A plain word holds only ASCII letters, digits and "_" and is not empty: every reader of trees
// and alignments takes it unquoted and keeps it as written.
bool IsPlainWord(std::string_view name);

// The names as plain words, in input order: each run of other characters becomes one "_" (none
// at either end), a name left empty becomes "unnamed". With maxLength > 0 every name is cut to
// that many characters. Names made equal by this get "_2", "_3" ... in input order, cut so that
// the suffix fits; a name that is already unique keeps its form, so mending is stable.
std::vector<std::string> SafeNames(const std::vector<std::string_view>& names, std::size_t maxLength = 0);

// The names cut to maxLength (0: not cut) and made unique as SafeNames does, their characters
// otherwise kept.
std::vector<std::string> CutNames(const std::vector<std::string_view>& names, std::size_t maxLength);

// The readers that names are checked for. PHYLIP's, Clustal's and Stockholm's end a name at its
// first blank.
enum class TNameReader { Nexus, Phylip, Clustal, Stockholm };

// Why the names cannot go to such readers as they are, or an empty text when they can: two
// records with the same name; for all but NEXUS also a name that is empty or holds a blank or another
// control character, where a reader would end it. SafeNames mends all of these.
std::string NameRefusal(const std::vector<std::string_view>& names, TNameReader reader);

// A remark about the first name that is no plain word, which strict readers refuse, and the
// options that help; an empty text when every name is a plain word.
std::string NameHint(const std::vector<std::string_view>& names, TNameReader reader);

// What the command line asks of the names of an output.
struct TNameOptions {
  bool safeNames = false;     // every name a unique plain word (SafeNames)
  bool phylipStrict = false;  // PHYLIP's field of kPhylipStrictNameLength, names cut and made unique
  std::string namesMap;       // where the table of old and new names goes; empty: nowhere
};

// The names to write in place of `names` for an output (PHYLIP or not) under `options`; empty
// when the names are written as they are.
std::vector<std::string> NamesToWrite(const std::vector<std::string_view>& names, const TNameOptions& options,
                                      bool phylip);

// Two records with the same name, numbered from 1 (first < second); nothing when all differ.
struct TDuplicateName {
  std::string name;
  std::size_t first;
  std::size_t second;
};
std::optional<TDuplicateName> FirstDuplicateName(const std::vector<std::string_view>& names);

// The table old name TAB new name, a line per name in input order (CR LF, as every text file of
// the suite). Throws EInOutError when the file cannot be written.
void SaveNamesMap(const std::string& fileName, const std::vector<std::string_view>& oldNames,
                  const std::vector<std::string>& newNames);
