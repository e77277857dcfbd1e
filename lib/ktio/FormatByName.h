#pragma once
// The one rule by which a tool picks a format from a file name: the extension of the name's last
// part (from its last "."; none for a name such as ".nex"), compared without regard to ASCII case
// with the extensions a table lists for each format.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// One extension, with its dot (".nex"), and the format it stands for.
template <typename F>
struct TExtensionFormat {
  std::string_view extension;
  F format;
};

// The extension of `fileName` in lower case, with its dot; empty when it has none.
std::string LowerCaseExtension(const std::string& fileName);

// The format that `table` gives the extension of `fileName`; nothing when it lists none.
template <typename F>
std::optional<F> FormatByName(const std::string& fileName, std::initializer_list<TExtensionFormat<F>> table) {
  const std::string extension = LowerCaseExtension(fileName);
  for (const auto& entry : table) {
    if (entry.extension == extension) return entry.format;
  }
  return std::nullopt;
}
