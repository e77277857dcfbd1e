#pragma once
// What the veltra tests read back from a queued host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestFiles.h"
#include "ktui/TQueuedUiHost.h"

namespace veltra {

// The texts of the message boxes shown, in order; every one must be a plain message box.
inline std::vector<std::string> Texts(const TQueuedUiHost& host) {
  std::vector<std::string> texts;
  for (const auto& shown : host.Shown()) {
    EXPECT_EQ(shown.kind, TQueuedUiHost::TKind::Message) << shown.text;
    texts.push_back(shown.text);
  }
  return texts;
}

// Writes `text` to a file and reads it with `reader` (ReadScoreFile, ReadTFFile) into `data`; the
// messages shown.
template <typename T>
std::vector<std::string> ShownReading(void (*reader)(const std::string&, T&, TUiHost&), const std::string& text,
                                      T& data) {
  TTempDir dir;
  WriteText(dir / "input.txt", text);
  TQueuedUiHost host;
  reader(dir / "input.txt", data, host);
  return Texts(host);
}

}  // namespace veltra
