// Veltra's annotation at the size of a large alignment: 1,000 sequences of 10,000 columns, 10,000
// binding sites in three sets of the three match types, 2,000 overlapping windows, then the view
// saved as RTF to a counting sink.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Annotate.h"
#include "ktRE/RtfWriter.h"
#include "ktui/TQueuedUiHost.h"

namespace {

// Measures annotating an alignment and saving the view, with all input made up front by a fixed
// pseudo-random sequence, so every run sees the same data. The input holds the sequences, their
// gapless table, three site sets and the scored windows. Each timed iteration marks the sites in
// an empty view, then the windows, and last writes the RTF to a sink that only counts bytes.
constexpr std::uint32_t kSeqs = 1000, kColumns = 10000, kSites = 10000, kWindows = 2000;

// Built by appending: GCC 12 warns falsely about "literal" + std::to_string(..).
std::string Numbered(std::string text, std::uint32_t k) { return text.append(std::to_string(k)); }

struct TInput {
  TSeqSet set;
  veltra::TGaplessTable gapless;
  veltra::TaTFSet sets;
  veltra::TConserved conserved;
};

TInput MakeInput() {
  TInput in;
  std::uint32_t state = 12345;
  // Unsigned arithmetic wraps modulo 2^32, which keeps the sequence well defined; the order of the
  // calls decides the data.
  const auto next = [&state] { return state = state * 1664525u + 1013904223u; };
  std::string seq(kColumns, 'A');
  for (std::uint32_t i = 0; i < kSeqs; ++i) {
    for (auto& c : seq) c = "ACGTACGT-"[next() % 9];
    in.set.AddSeq(Numbered("seq", i), seq, seq);
  }
  // Built only after the last AddSeq, since it is made from the whole set.
  in.gapless = veltra::TGaplessTable(in.set);
  // The rows of each set, as they are drawn one after another for the three sets.
  struct TRows {
    std::vector<std::string> names, labels, sites;
    std::vector<std::uint32_t> positions, lengths;
  };
  std::array<TRows, 3> rows;
  for (std::uint32_t k = 0; k < kSites; ++k) {
    // Sites are dealt out in turn: set 0 gets 3334 of them, sets 1 and 2 get 3333 each.
    TRows& r = rows[k % 3];
    const std::uint32_t i = next() % kSeqs, length = 6 + next() % 10;
    const auto last = static_cast<std::uint32_t>(in.set.Seqs[i].Ungapped().size());
    r.names.push_back(Numbered("seq", i));
    // Positions are 1-based and count residues without gaps. With last = 8889 and length = 15 the
    // highest start is 8874, so the site ends at 8888, inside the sequence. This needs last to be
    // greater than length, or the unsigned remainder goes wrong.
    r.positions.push_back(1 + next() % (last - length));
    r.labels.push_back(Numbered("L", k));
    std::string site(length, 'A');
    for (auto& c : site) c = "ACGT"[next() % 4];
    // The set index doubles as the match type, as SetMatchType(t, t) below sets it; length is at
    // least 6, so both letters exist.
    if (k % 3 == veltra::kMatchCaseSensitive) site[0] = site[1] = 't';
    r.sites.push_back(site);
    r.lengths.push_back(length);
  }
  using TField = veltra::TaTFSet::TTextField;
  using TNumber = veltra::TaTFSet::TNumberField;
  in.sets.resize(3);
  for (std::uint8_t t = 0; t < 3; ++t) {
    const TRows& r = rows[t];
    in.sets.SetMatchType(t, t);
    in.sets.SetColor(t, veltra::SetColor(t));
    const auto texts = [&](TField f, const std::vector<std::string>& v) {
      in.sets.SetTexts(t, f, v.size(), [&](std::size_t j) { return std::string_view(v[j]); });
    };
    const auto numbers = [&](TNumber f, const std::vector<std::uint32_t>& v) {
      in.sets.SetNumbers(t, f, v.size(), [&](std::size_t j) { return v[j]; });
    };
    texts(TField::SeqNames, r.names);
    numbers(TNumber::Positions, r.positions);
    texts(TField::Labels, r.labels);
    texts(TField::Sites, r.sites);
    numbers(TNumber::Lengths, r.lengths);
  }
  veltra::TConserved& c = in.conserved;
  c.NScores = 2;
  c.Thresholds = {0.5L, 0.5L};
  c.Scores.resize(2);
  for (std::uint32_t w = 0; w < kWindows; ++w) {
    // Windows are 20 columns wide and 5 apart: 1 to 20, then 6 to 25, so neighbours share 15
    // columns.
    c.WinStart.push_back(1 + w * 5);
    c.WinEnd.push_back(w * 5 + 20);
    for (auto& scores : c.Scores) scores.push_back(static_cast<long double>(next() % 100) / 100);
  }
  return in;
}

void BM_AnnotateAndWriteRtf(benchmark::State& state) {
  const TInput in = MakeInput();
  std::size_t bytes = 0;
  for (auto _ : state) {
    // View, line list and host are new each time, so no marks or messages carry over.
    TRichDocument view;
    ADWord seqLines;
    TQueuedUiHost host;
    // Must come before MarkConservedWindows, which takes the same view and seqLines.
    veltra::AnnotateSites(in.set, in.sets, view, in.gapless, seqLines, host);
    veltra::MarkConservedWindows(in.set, view, in.conserved, {1, 1}, seqLines);
    // Reset so that the counter gives the size of one document, not the sum over iterations.
    bytes = 0;
    WriteRtf(view, [&bytes](std::string_view piece) { bytes += piece.size(); });
    if (!host.Shown().empty()) state.SkipWithError("a site was not found");
  }
  state.counters["rtf_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_AnnotateAndWriteRtf)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
