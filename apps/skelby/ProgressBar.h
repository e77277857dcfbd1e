#pragma once
// A progress bar on a terminal: one line redrawn in place, erased at the end. Nothing at all
// when the output is not a terminal.

#include <chrono>
#include <string>

#include "Skelby.h"

namespace skelby {

// The bar's line for a fraction from 0 to 1, starting with a carriage return.
std::string ProgressBarText(const std::string& tool, double fraction);

class TProgressBar : public TProgress {
 public:
  TProgressBar(std::string tool, int fd);
  void Update(double fraction) override;
  void Finish() override;

 private:
  void Put(const std::string& text) const;

  std::string tool_;
  int fd_;
  bool terminal_;
  bool shown_ = false;
  int percent_ = -1;
  std::chrono::steady_clock::time_point drawn_;
};

}  // namespace skelby
