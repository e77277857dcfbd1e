#include "MatrixNames.h"

#include <algorithm>
#include <unordered_set>

namespace skelby {

namespace {

bool PlainChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

std::string PlainWord(const std::string& name, std::size_t limit) {
  std::string word;
  bool between = false;  // other characters since the last plain one
  for (char c : name) {
    if (!PlainChar(c)) {
      between = true;
      continue;
    }
    if (between && !word.empty()) word += '_';
    between = false;
    word += c;
  }
  if (word.empty()) word = "unnamed";
  return word.substr(0, limit);
}

}  // namespace

std::vector<std::string> SafeNames(const std::vector<std::string>& names, std::size_t limit) {
  std::vector<std::string> safe;
  std::unordered_set<std::string> taken;
  std::vector<std::size_t> repeated;
  for (const std::string& name : names) {
    safe.push_back(PlainWord(name, limit));
    if (!taken.insert(safe.back()).second) repeated.push_back(safe.size() - 1);
  }
  // A form that a name has as it is stays that name's; the later holders of a form take the
  // lowest number that gives a form no name has.
  for (std::size_t i : repeated) {
    const std::string word = safe[i];
    for (unsigned k = 2;; ++k) {
      std::string suffix(1, '_');
      suffix += std::to_string(k);
      std::string candidate = word.substr(0, limit - std::min(limit, suffix.size()));
      candidate += suffix;
      if (taken.insert(candidate).second) {
        safe[i] = std::move(candidate);
        break;
      }
    }
  }
  return safe;
}

std::string NamesMapText(const std::vector<std::string>& names, const std::vector<std::string>& safe) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) text += names[i] + "\t" + safe[i] + "\r\n";
  return text;
}

}  // namespace skelby
