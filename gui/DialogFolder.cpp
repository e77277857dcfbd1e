#include "DialogFolder.h"

#include <filesystem>

std::string StartFolder() {
  // Read once, before anything could change the current folder.
  static const std::string folder = [] {
    std::error_code ec;
    const std::string path = std::filesystem::current_path(ec).string();
    return path.empty() || path.ends_with('/') ? path : path + "/";
  }();
  return folder;
}

std::optional<std::string> TDialogFolderHost::Remember(std::optional<std::string> answer) {
  // Standard input and a bare name leave the folder as it was.
  if (answer && !IsStandardInput(*answer)) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::absolute(*answer, ec).parent_path();
    if (!ec && !folder.empty()) folder_ = folder.string() + "/";
  }
  return answer;
}
