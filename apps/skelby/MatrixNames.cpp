#include "MatrixNames.h"

#include <algorithm>
#include <unordered_set>

namespace skelby {

namespace {

bool PlainChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

std::string PlainWord(const std::string& name) {
  std::string word;
  for (char c : name) {
    if (PlainChar(c)) {
      word += c;
    } else if (word.empty() || word.back() != '_') {
      word += '_';
    }
  }
  return word.empty() ? "_" : word;
}

}  // namespace

std::vector<std::string> SafeNames(const std::vector<std::string>& names, std::size_t limit) {
  std::vector<std::string> safe;
  std::unordered_set<std::string> taken;
  for (const std::string& name : names) {
    const std::string word = PlainWord(name);
    std::string candidate = word.substr(0, limit);
    for (unsigned k = 2; taken.count(candidate) > 0; ++k) {
      std::string suffix(1, '_');
      suffix += std::to_string(k);
      candidate = word.substr(0, limit - std::min(limit, suffix.size()));
      candidate += suffix;
    }
    taken.insert(candidate);
    safe.push_back(std::move(candidate));
  }
  return safe;
}

std::string NamesMapText(const std::vector<std::string>& names, const std::vector<std::string>& safe) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) text += names[i] + "\t" + safe[i] + "\n";
  return text;
}

}  // namespace skelby
