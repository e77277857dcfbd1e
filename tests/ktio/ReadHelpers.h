#pragma once
// What the tests of the file and input readers share.
#include <string>
#include <string_view>

#include "ktio/IoError.h"
#include "ktio/ktinput.h"

// The message of the EInOutError that `action` throws; empty when it throws none.
template <typename F>
std::string FailureOf(F&& action) {
  try {
    action();
  } catch (const EInOutError& e) {
    return e.what();
  }
  return "";
}

// Reads an input whole through ReadInputChunks.
inline std::string ReadAll(const std::string& name) {
  std::string text;
  ReadInputChunks(name, [&text](std::string_view piece) {
    text.append(piece);
    return true;
  });
  return text;
}
