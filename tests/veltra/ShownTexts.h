#pragma once
// What the veltra tests read back from a queued host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace veltra
