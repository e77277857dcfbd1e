#pragma once
// What a document writer writes: the view's lines and, when one is given, a legend's lines after
// them. The legend is a document of its own, so that writing it neither changes nor copies the
// view; a view without a legend is written exactly as it is.

#include <cstddef>

#include "ktRE/TRichDocument.h"

struct TFigure {
  // Implicit, so that a view stands for itself without a legend.
  TFigure(const TRichDocument& view, const TRichDocument* legend = nullptr) : View(view), Legend(legend) {}

  // Calls f(document, line) for each line of the view, then of the legend, in order.
  template <typename F>
  void ForEachLine(F&& f) const {
    for (std::size_t line = 0; line < View.LineCount(); ++line) f(View, line);
    if (Legend == nullptr) return;
    for (std::size_t line = 0; line < Legend->LineCount(); ++line) f(*Legend, line);
  }

  const TRichDocument& View;
  const TRichDocument* Legend;
};
