#pragma once
// What a writer hands its sink, gathered into one string: write(sink) is called once.

#include <string>
#include <string_view>

template <typename W>
std::string Collected(W&& write) {
  std::string out;
  write([&out](std::string_view piece) { out += piece; });
  return out;
}
