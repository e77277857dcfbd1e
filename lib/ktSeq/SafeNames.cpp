/*
 * Rewrites record names into forms that strict readers accept, and words the messages for names
 * that do not fit. Both rewriting paths end in MakeUnique, and NamesToWrite picks between them
 * from the options. Results keep the input's order and length, so SaveNamesMap can pair old and
 * new names by index. NameRefusal and NameHint only inspect the names and return text.
 */
#include "SafeNames.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "ktSeq/ktSeq.h"
#include "ktio/OutputFile.h"
#include "ktio/ktio.h"

namespace {

// Plain range tests keep the locale out of it, and a byte from 0x80 up is simply no word
// character.
bool IsWordChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

std::string PlainWord(std::string_view name) {
  std::string word;
  bool pending = false;  // a run of other characters since the last word character
  for (const char c : name) {
    if (!IsWordChar(c)) {
      pending = true;
      continue;
    }
    // Written only once another word character follows, so a run at either end leaves nothing: "
    // a--b!" gives "a_b".
    if (pending && !word.empty()) word += '_';
    pending = false;
    word += c;
  }
  return word.empty() ? "unnamed" : word;
}

// The first holder of each form keeps it; every later one takes the lowest free suffix. Forms
// that some record holds as they are are never handed out as a suffixed form.
std::vector<std::string> MakeUnique(std::vector<std::string> forms, std::size_t maxLength) {
  // Cutting comes before the search for equals, since names that differ only past the limit become
  // equal here.
  if (maxLength > 0) {
    for (auto& f : forms) {
      if (f.size() > maxLength) f.resize(maxLength);
    }
  }
  // All forms are claimed before any suffix is given out: a, a, a_2 becomes a, a_3, a_2.
  std::unordered_set<std::string> taken;
  std::vector<std::size_t> later;
  for (std::size_t i = 0; i < forms.size(); ++i) {
    if (!taken.insert(forms[i]).second) later.push_back(i);
  }
  std::unordered_map<std::string, std::uint32_t> nextSuffix;
  for (const std::size_t i : later) {
    const std::string base = forms[i];
    // A reference into the map, so the next record with this base goes on from the last number
    // tried instead of from 2.
    std::uint32_t& k = nextSuffix.try_emplace(base, 2).first->second;
    for (;; ++k) {
      const std::string suffix = '_' + IntStr(k);
      // At least one character of the base must remain: with a limit of 3, "_9" still fits and
      // "_10" throws.
      if (maxLength > 0 && suffix.size() >= maxLength) {
        throw std::length_error("too many equal names to make unique within " +
                                IntStr(static_cast<std::uint32_t>(maxLength)) + " characters");
      }
      // With a limit of 10, "Sequence_A" keeps 8 characters and becomes "Sequence_2". Another base
      // may be cut to the same text, which the insert below detects.
      const std::size_t keep = maxLength > 0 ? std::min(base.size(), maxLength - suffix.size()) : base.size();
      std::string candidate = base.substr(0, keep) + suffix;
      if (taken.insert(candidate).second) {
        forms[i] = std::move(candidate);
        // The break skips the loop's own increment, so the used number is passed here.
        ++k;
        break;
      }
    }
  }
  return forms;
}

}  // namespace

bool IsPlainWord(std::string_view name) { return !name.empty() && std::all_of(name.begin(), name.end(), IsWordChar); }

std::vector<std::string> SafeNames(const std::vector<std::string_view>& names, std::size_t maxLength) {
  std::vector<std::string> forms;
  forms.reserve(names.size());
  for (const auto n : names) forms.push_back(PlainWord(n));
  return MakeUnique(std::move(forms), maxLength);
}

std::vector<std::string> CutNames(const std::vector<std::string_view>& names, std::size_t maxLength) {
  return MakeUnique(std::vector<std::string>(names.begin(), names.end()), maxLength);
}

std::vector<std::string> NamesToWrite(const std::vector<std::string_view>& names, const TNameOptions& options,
                                      bool phylip) {
  const std::size_t limit = phylip && options.phylipStrict ? kPhylipStrictNameLength : 0;
  // Tested first because SafeNames applies the limit too, so both options together give plain
  // words that are also cut.
  if (options.safeNames) return SafeNames(names, limit);
  if (limit > 0) return CutNames(names, limit);
  return {};
}

std::optional<TDuplicateName> FirstDuplicateName(const std::vector<std::string_view>& names) {
  std::unordered_map<std::string_view, std::size_t> seen;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // An existing entry is left alone, so it still holds the first index: x, y, x reports records
    // 1 and 3.
    const auto [at, added] = seen.try_emplace(names[i], i);
    if (!added) return TDuplicateName{std::string(names[i]), at->second + 1, i + 1};
  }
  return std::nullopt;
}

namespace {
const char* ReaderName(TNameReader reader) {
  switch (reader) {
    case TNameReader::Nexus:
      return "NEXUS";
    case TNameReader::Phylip:
      return "PHYLIP";
    case TNameReader::Clustal:
      return "Clustal";
    case TNameReader::Stockholm:
      break;
  }
  return "Stockholm";
}
std::string Record(std::size_t i) { return "record " + IntStr(static_cast<std::uint32_t>(i)); }
}  // namespace

std::string NameRefusal(const std::vector<std::string_view>& names, TNameReader reader) {
  // Equal names are looked for first, so two empty names are reported as duplicates.
  if (const auto same = FirstDuplicateName(names)) {
    return "Records " + IntStr(static_cast<std::uint32_t>(same->first)) + " and " +
           IntStr(static_cast<std::uint32_t>(same->second)) + " are both named \"" + same->name +
           "\": " + ReaderName(reader) + " readers need names that differ (--safe-names makes them unique)";
  }
  if (reader == TNameReader::Nexus) return {};
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto n = names[i];
    if (n.empty())
      return "The name of " + Record(i + 1) + " is empty, which " + ReaderName(reader) +
             " readers cannot take (--safe-names names it)";
    // Without the cast, bytes of UTF-8 text would be negative where char is signed and count as
    // blanks.
    if (std::any_of(n.begin(), n.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; })) {
      return "The name \"" + std::string(n) + "\" of " + Record(i + 1) + " holds a blank, where " + ReaderName(reader) +
             " readers end the name (--safe-names makes every name a plain word)";
    }
  }
  return {};
}

std::string NameHint(const std::vector<std::string_view>& names, TNameReader reader) {
  // An empty name is no plain word either, so it can be the one quoted.
  const auto odd = std::find_if_not(names.begin(), names.end(), IsPlainWord);
  if (odd == names.end()) return {};
  return "Names such as \"" + std::string(*odd) + "\" (" + Record(static_cast<std::size_t>(odd - names.begin()) + 1) +
         ") hold other characters than letters, digits and _, which strict readers refuse: --safe-names makes "
         "every name a plain word" +
         (reader == TNameReader::Nexus ? ", -q quotes them" : "");
}

// newNames needs an entry for each old name, so the empty list by which NamesToWrite says
// "unchanged" does not belong here.
void SaveNamesMap(const std::string& fileName, const std::vector<std::string_view>& oldNames,
                  const std::vector<std::string>& newNames) {
  WriteFileStreamed(fileName, false, [&](const TChunkSink& sink) {
    for (std::size_t i = 0; i < oldNames.size(); ++i) {
      sink(oldNames[i]);
      sink("\t");
      sink(newNames[i]);
      sink("\r\n");
    }
  });
}
