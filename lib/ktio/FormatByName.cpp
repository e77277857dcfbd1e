/*
 * Cuts the extension from a name and lowers A to Z only, whatever the locale.
 */
#include "FormatByName.h"

#include <filesystem>

std::string LowerCaseExtension(const std::string& fileName) {
  std::string extension = std::filesystem::path(fileName).extension().string();
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return extension;
}
