#include "ProgressBar.h"

#include <unistd.h>

#include <algorithm>

namespace skelby {

namespace {
constexpr int kBarWidth = 40;
// Redraws at most this often, so that the bar costs nothing next to the work.
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);
}  // namespace

std::string ProgressBarText(const std::string& tool, double fraction) {
  fraction = std::clamp(fraction, 0.0, 1.0);
  const int filled = static_cast<int>(fraction * kBarWidth);
  const int percent = static_cast<int>(fraction * 100);
  std::string percentText = std::to_string(percent) + "%";
  percentText.insert(0, 4 - percentText.size(), ' ');
  return "\r" + tool + ": [" + std::string(static_cast<std::size_t>(filled), '#') +
         std::string(static_cast<std::size_t>(kBarWidth - filled), '.') + "] " + percentText;
}

TProgressBar::TProgressBar(std::string tool, int fd) : tool_(std::move(tool)), fd_(fd), terminal_(::isatty(fd) == 1) {}

void TProgressBar::Update(double fraction) {
  if (!terminal_) return;
  const int percent = static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 100);
  const auto now = std::chrono::steady_clock::now();
  if (shown_ && (percent == percent_ || now - drawn_ < kRedrawEvery)) return;
  Put(ProgressBarText(tool_, fraction));
  shown_ = true;
  percent_ = percent;
  drawn_ = now;
}

void TProgressBar::Finish() {
  if (!shown_) return;
  Put("\r\033[K");
  shown_ = false;
  percent_ = -1;
}

void TProgressBar::Put(const std::string& text) const {
  // A failed write to the terminal only loses a picture of the progress.
  [[maybe_unused]] const auto written = ::write(fd_, text.data(), text.size());
}

}  // namespace skelby
