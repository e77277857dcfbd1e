#pragma once
// Skelby's handlers, free of any window: choose the input and output files, check the
// settings and the alignment, write the mismatch report.

#include <optional>
#include <string>
#include <vector>

#include "MismatchEngine.h"
#include "MismatchPlot.h"
#include "ToolInfo.h"
#include "ktio/Shard.h"
#include "ktio/ktio.h"
#include "ktui/TUiHost.h"

namespace skelby {

// The initial texts of "Slide window by x nt per round" and "Length of sliding window in nt",
// which the command line starts from too.
inline constexpr const char* kDefaultStep = "1";
inline constexpr const char* kDefaultWindowLengths = "25";

// The window lengths of a text holding at least one comma: blanks removed, runs of commas
// merged, then one length per piece; a piece that is not a whole number gives 0.
ADWord ParseWindowLengths(const std::string& text);

// Shows how far a long piece of work has come.
class TProgress {
 public:
  virtual ~TProgress() = default;
  virtual void Update(double fraction) = 0;  // 0 to 1
  virtual void Finish() = 0;                 // the work has ended, done or not
};

// What "Work" takes beyond the window's controls; the command line sets them.
struct TWorkExtras {
  unsigned Threads = 0;  // 0: one per core
  std::string PlotFile;  // an SVG chart, when not empty
  TPlotMeasure PlotMeasure = TPlotMeasure::Gaps;
  std::string PlotPairs;  // the pairs the chart draws (TPlotChoice); empty: all
  TShard Shard;           // only this piece of the report (the chart needs all of it)
  TProgress* Progress = nullptr;
};

class TSkelby {
 public:
  // programDir: where the file dialogs start.
  TSkelby(TUiHost& host, std::string programDir);

  void LoadFas();          // "Load FAS"
  void OutputFileClick();  // "Output File"
  void Work(const std::string& stepText, const std::string& lengthsText, TSeqType type,
            const TWorkExtras& extras = {});  // "Work"
  void About();                               // "(c)"

  // The files "Load FAS" and "Output File" chose: none and "output.txt" at first.
  const std::string& InputFile() const { return inputFile_; }
  const std::string& OutputFile() const { return outputFile_; }

 private:
  // A whole number of at least 1 typed into the field so named, or nothing after showing why
  // it is refused.
  std::optional<std::int64_t> ReadPositive(const std::string& text, const std::string& field);
  // The step typed, or nothing after showing why it is refused.
  std::optional<std::uint32_t> ReadStep(const std::string& text);
  // The window lengths typed, each at least 1 but not yet checked against the sequences, or
  // nothing after showing why they are refused. Messages name a value as typed, never its low
  // 32 bits.
  std::optional<std::vector<std::int64_t>> ReadWindowLengths(const std::string& text);

  TUiHost& host_;
  std::string programDir_;
  std::string inputFile_;
  std::string outputFile_ = "output.txt";
};

}  // namespace skelby
