#pragma once
// Skelby's handlers, free of any window: choose the input and output files, check the
// settings and the alignment, write the mismatch report.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MismatchEngine.h"
#include "MismatchMatrix.h"
#include "MismatchPlot.h"
#include "ToolInfo.h"
#include "ktSeq/AlignFormat.h"
#include "ktio/Shard.h"
#include "ktio/ktio.h"
#include "ktui/TUiHost.h"
#include "ktui/WorkNote.h"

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
  // Keep the chart of the report written, with both measures, for Chart() (the window's; not
  // with PlotFile).
  bool KeepChart = false;
};

// A PNG file's bytes showing an SVG picture at its own size.
using TPngRenderer = std::function<std::string(const std::string& svg)>;

// The matrix of every pair over the whole alignment, written instead of the report.
struct TMatrixRequest {
  std::string MatrixFile;         // none when empty
  std::string HeatmapFile;        // an SVG heatmap of the measure, when not empty
  std::string NamesMapFile;       // the names as read and as the PHYLIP matrix writes them, when not empty
  bool ClusterOrder = false;      // the heatmap's rows in single-linkage order, not the input's
  bool CompleteDeletion = false;  // columns with a gap in any sequence left out for every pair
  TMatrixOptions Options;
};

class TSkelby {
 public:
  explicit TSkelby(TUiHost& host) : host_(host) {}

  void LoadFas();          // "Load FAS"
  void OutputFileClick();  // "Output File"
  void Work(const std::string& stepText, const std::string& lengthsText, TSeqType type,
            const TWorkExtras& extras = {});  // "Work"
  void About();                               // "(c)"
  // "Save" of the chart: writes the chart of the last report kept, as `view` shows it, to an SVG
  // file or, when the name chosen ends in ".png", a PNG file.
  void SaveChart(const TPlotView& view, const TPngRenderer& png);
  // The checks of "Work" that concern the alignment, then the matrix of its pairs.
  void Matrix(TSeqType type, const TMatrixRequest& request, TProgress* progress = nullptr);

  // The input's format when its content is not to tell it (the command line's --in-format).
  void SetInFormat(TAlignFormat format) { inFormat_ = format; }

  // The files "Load FAS" and "Output File" chose: none and "output.txt" at first.
  const std::string& InputFile() const { return inputFile_; }
  const std::string& OutputFile() const { return outputFile_; }
  // The input file; what the last "Work" wrote.
  const TWorkNote& Note() const { return note_; }
  // The chart of the last report written with KeepChart; none before.
  std::shared_ptr<const TMismatchPlot> Chart() const { return chart_; }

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
  // Reads the input into `set`: false after showing why it is refused (fewer than two
  // sequences, or of different lengths).
  bool ReadAlignment(TSeqSet& set);

  TUiHost& host_;
  std::string inputFile_;
  TAlignFormat inFormat_ = TAlignFormat::Auto;
  std::string outputFile_ = "output.txt";
  TWorkNote note_;
  std::shared_ptr<const TMismatchPlot> chart_;
};

}  // namespace skelby
