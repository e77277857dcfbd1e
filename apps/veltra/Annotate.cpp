#include "Annotate.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <new>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "Mapping.h"
#include "ktRE/ktRE.h"

namespace veltra {

std::pair<std::uint32_t, std::uint32_t> FindUpperRun(std::string_view text) {
  const auto isUpper = [](char c) { return c >= 'A' && c <= 'Z'; };
  const auto first = std::find_if(text.begin(), text.end(), isUpper);
  if (first == text.end()) return {0, 0};
  const auto last = std::find_if_not(first, text.end(), isUpper);
  return {static_cast<std::uint32_t>(first - text.begin()) + 1, static_cast<std::uint32_t>(last - first)};
}

std::string FillString(char c, std::uint32_t n) { return std::string(n, c); }

bool IsFilledWith(std::string_view text, char c, std::uint32_t start, std::uint32_t n) {
  n = std::max<std::uint32_t>(n, 1);
  if (start < 1 || text.size() < std::uint64_t{start} + n) return false;
  const std::string_view part = text.substr(start - 1, n);
  return std::all_of(part.begin(), part.end(), [c](char ch) { return ch == c; });
}

void OverwriteAt(std::string& text, std::int64_t start, std::string_view piece) {
  if (piece.empty()) return;
  const auto at = static_cast<std::size_t>(std::clamp<std::int64_t>(start, 1, std::ssize(text) + 1) - 1);
  if (text.size() < at + piece.size()) text.resize(at + piece.size());
  text.replace(at, piece.size(), piece);
}

bool TLabelStack::AddLine() {
  if (room_ < n_) return false;
  room_ -= n_;
  if (lines_ % linesPerBlock_ == 0) blocks_.emplace_back();
  std::string& block = blocks_.back();
  // A block doubles up to its whole size and no further, so a full one holds no spare room.
  const std::size_t stride = Stride();
  if (block.capacity() - block.size() < stride) {
    block.reserve(std::min(std::max(2 * block.capacity(), block.size() + stride), linesPerBlock_ * stride));
  }
  block.append(prefix_);
  block.append(n_, '.');
  block.push_back('\n');
  ++lines_;
  return true;
}

std::string_view TLabelStack::Tail(std::size_t k) const {
  const auto tail = tails_.find(k);
  return tail == tails_.end() ? std::string_view() : std::string_view(tail->second);
}

bool TLabelStack::Place(std::uint32_t c, std::string_view label) {
  if (lines_ == 0 && !AddLine()) return false;
  // An empty label writes nothing, so it needs no room; it must not open a line of its own.
  if (label.empty()) return true;
  const auto e = static_cast<std::uint32_t>(label.size());
  const std::uint32_t last = std::min(c - 1 + e, n_);
  // The label's characters within the sequence's columns, and those past them.
  const std::string_view within = label.substr(0, last - (c - 1)), past = label.substr(within.size());
  const auto isDot = [](char ch) { return ch == '.'; };
  // Past the end only the columns the line holds must be dots.
  const auto fits = [&](std::size_t k) {
    const std::string_view columns(Columns(k) + c - 1, within.size()), tail = Tail(k).substr(0, past.size());
    return std::all_of(columns.begin(), columns.end(), isDot) && std::all_of(tail.begin(), tail.end(), isDot);
  };
  // No line before the first free one of any of its columns has room for it.
  std::size_t k = 0;
  for (std::uint32_t x = c; x <= std::min<std::size_t>(last, firstFree_.size()); ++x) {
    k = std::max<std::size_t>(k, firstFree_[x - 1]);
  }
  while (k < lines_ && !fits(k)) ++k;
  if (k == lines_ && (room_ < n_ + past.size() || !AddLine())) return false;
  std::copy(within.begin(), within.end(), Columns(k) + c - 1);
  if (!past.empty()) {
    std::string& tail = tails_[k];
    const std::size_t before = tail.size();
    OverwriteAt(tail, 1, past);
    room_ -= std::min<std::uint64_t>(room_, tail.size() - before);
  }
  // The label's own dots stay free for later labels.
  firstFree_.Grow(last);
  for (std::uint32_t x = c; x <= last; ++x) {
    if (Columns(k)[x - 1] == '.') continue;
    std::uint32_t f = firstFree_[x - 1];
    while (f < lines_ && Columns(f)[x - 1] != '.') ++f;
    firstFree_.Set(x - 1, f);
  }
  return true;
}

std::vector<std::string> TLabelStack::TakeBlocks() {
  firstFree_.Clear();
  std::vector<std::string> blocks = std::move(blocks_);
  blocks_.clear();
  // The blocks of lines made longer are written out again with what they hold past the
  // sequence's end.
  const std::size_t stride = Stride();
  std::size_t done = SIZE_MAX;
  for (const auto& longer : tails_) {
    const std::size_t b = longer.first / linesPerBlock_;
    if (b == done) continue;
    done = b;
    const std::size_t first = b * linesPerBlock_;
    std::string text;
    for (std::size_t line = first; line < std::min(lines_, first + linesPerBlock_); ++line) {
      text.append(std::string_view(blocks[b]).substr((line - first) * stride, stride - 1));
      text.append(Tail(line));
      text.push_back('\n');
    }
    blocks[b] = std::move(text);
  }
  tails_.clear();
  lines_ = 0;
  // Only the last block can have room to spare, which the view would keep.
  if (!blocks.empty()) blocks.back().shrink_to_fit();
  return blocks;
}

void TLabelStack::TFirstFree::Set(std::size_t x, std::uint32_t line) {
  if (wide_.empty() && line > UINT8_MAX) {
    wide_.assign(narrow_.begin(), narrow_.end());
    std::vector<std::uint8_t>().swap(narrow_);
  }
  if (wide_.empty()) {
    narrow_[x] = static_cast<std::uint8_t>(line);
  } else {
    wide_[x] = line;
  }
}

void TLabelStack::TFirstFree::Grow(std::size_t columns) {
  if (size() >= columns) return;
  if (wide_.empty()) {
    narrow_.resize(columns, 0);
  } else {
    wide_.resize(columns, 0);
  }
}

void TLabelStack::TFirstFree::Clear() {
  std::vector<std::uint8_t>().swap(narrow_);
  std::vector<std::uint32_t>().swap(wide_);
}

namespace {

// A number from a "Name: value kB" line of a /proc file, in bytes; nothing when it is not there.
std::optional<std::uint64_t> ProcBytes(const char* file, std::string_view name) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.starts_with(name) && line.size() > name.size() && line[name.size()] == ':') {
      return std::strtoull(line.c_str() + name.size() + 1, nullptr, 10) * 1024;
    }
  }
  return std::nullopt;
}

// A number alone in a file (a control group's memory.max, "max" when there is no limit).
std::optional<std::uint64_t> FileNumber(const std::string& file) {
  std::ifstream in(file);
  std::uint64_t value = 0;
  if (in >> value) return value;
  return std::nullopt;
}

// The bytes this process may still take: what the machine has available now, and what is left
// under the limits set on the process (its address space) and on its control group.
std::uint64_t AvailableMemory() {
  std::uint64_t room = ProcBytes("/proc/meminfo", "MemAvailable").value_or(UINT64_MAX);
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    const std::uint64_t used = ProcBytes("/proc/self/status", "VmSize").value_or(0);
    room = std::min<std::uint64_t>(room, limit.rlim_cur > used ? limit.rlim_cur - used : 0);
  }
  std::ifstream cgroup("/proc/self/cgroup");
  std::string line;
  while (std::getline(cgroup, line)) {
    if (!line.starts_with("0::")) continue;
    const std::string dir = "/sys/fs/cgroup" + line.substr(3);
    const auto max = FileNumber(dir + "/memory.max"), current = FileNumber(dir + "/memory.current");
    if (max && current) room = std::min(room, *max > *current ? *max - *current : 0);
  }
  return room;
}

// One site to mark: where it starts and how many residues it covers (in gapless positions of its
// sequence), the residues to compare with them (none: no per-residue marks) and its label.
struct TSite {
  std::int64_t Pos = 0;
  std::int64_t Length = 0;
  std::string_view Residues;
  std::string_view Label;
};

// Row j of a set as a site; nothing when the row lacks an entry its match type needs, which only
// a set whose reading stopped part-way can leave.
std::optional<TSite> SiteOfRow(const TTFSet& set, std::size_t j) {
  if (j >= set.Positions.size() || j >= set.Labels.size()) return std::nullopt;
  TSite site;
  site.Pos = set.Positions[j];
  site.Label = set.Labels[j];
  switch (set.MatchType) {
    case kMatchDirect:
      if (j >= set.Sites.size()) return std::nullopt;
      site.Residues = set.Sites[j];
      site.Length = std::ssize(site.Residues);
      return site;
    case kMatchCaseSensitive: {
      if (j >= set.Sites.size()) return std::nullopt;
      const auto [s, l] = FindUpperRun(set.Sites[j]);
      site.Residues = s == 0 ? std::string_view() : std::string_view(set.Sites[j]).substr(s - 1, l);
      site.Pos += std::int64_t{s} - 1;
      site.Length = l;
      return site;
    }
    case kMatchLength:
      if (j >= set.Lengths.size()) return std::nullopt;
      site.Length = set.Lengths[j];
      return site;
    default:
      return std::nullopt;
  }
}

// AlignedColumn for a position that may lie outside 0 .. UINT32_MAX - 1 (a site starting at 0, a
// site of length 0 at the first residue). No table holds UINT32_MAX, as its counts stay below
// the sequence's length, so such a position gets the same message and 0.
std::uint32_t ColumnOf(const TGaplessTable& gapless, std::uint32_t i, std::int64_t p, TUiHost& host) {
  const bool inRange = p >= 0 && p < std::int64_t{UINT32_MAX};
  return AlignedColumn(gapless, i, inRange ? static_cast<std::uint32_t>(p) : UINT32_MAX, host);
}

// Bold for each residue equal to the site string's, strike-out for each other one. Neighbouring
// residues in neighbouring columns with the same mark are marked as one stretch, so a site costs
// a few range operations rather than one per residue. Residue positions below 1 get no mark.
void MarkResidues(TRichDocument& view, std::size_t line, std::size_t prefix, const TSite& site,
                  std::string_view ungapped, const TGaplessTable& gapless, std::uint32_t i, TUiHost& host) {
  std::size_t runColumn = 0, runLength = 0;
  std::uint8_t runStyle = 0;
  const auto flush = [&] {
    if (runLength > 0) REAddStyleRange(view, line, prefix + runColumn - 1, runLength, runStyle);
    runLength = 0;
  };
  for (std::size_t k = 0; k < site.Residues.size(); ++k) {
    const std::int64_t q = site.Pos + static_cast<std::int64_t>(k);
    if (q < 1) continue;
    const std::uint32_t h = ColumnOf(gapless, i, q, host);
    if (h == 0) continue;
    const bool same = static_cast<std::uint64_t>(q) <= ungapped.size() &&
                      ungapped[static_cast<std::size_t>(q) - 1] == site.Residues[k];
    const std::uint8_t style = same ? kREBold : kREStrikeOut;
    if (runLength > 0 && style == runStyle && h == runColumn + runLength) {
      ++runLength;
      continue;
    }
    flush();
    runColumn = h;
    runLength = 1;
    runStyle = style;
  }
  flush();
}

// The rows of every sequence name, in set and row order, found once instead of scanning every
// table for every sequence: one list grouped by name, 4 bytes a row (its number counted over
// all the sets, as the sets' first rows tell them apart).
class TRowsByName {
 public:
  explicit TRowsByName(const TaTFSet& sets) {
    std::size_t total = 0;
    for (const TTFSet& s : sets) total += s.SeqNames.size();
    if (total > UINT32_MAX) throw std::bad_alloc();
    // Each row's group, then the rows counted and placed by group.
    std::vector<std::uint32_t> groupOfRow;
    groupOfRow.reserve(total);
    setFirsts_.reserve(sets.size());
    std::vector<std::size_t> counts;
    for (const TTFSet& s : sets) {
      setFirsts_.push_back(static_cast<std::uint32_t>(groupOfRow.size()));
      for (std::size_t j = 0; j < s.SeqNames.size(); ++j) {
        const auto [g, fresh] = group_.try_emplace(s.SeqNames[j], static_cast<std::uint32_t>(counts.size()));
        if (fresh) counts.push_back(0);
        ++counts[g->second];
        groupOfRow.push_back(g->second);
      }
    }
    firsts_.assign(counts.size() + 1, 0);
    for (std::size_t g = 0; g < counts.size(); ++g) firsts_[g + 1] = firsts_[g] + counts[g];
    rows_.resize(groupOfRow.size());
    std::vector<std::size_t> next(firsts_.begin(), firsts_.end() - 1);
    for (std::size_t k = 0; k < groupOfRow.size(); ++k) rows_[next[groupOfRow[k]]++] = static_cast<std::uint32_t>(k);
  }

  // The rows that name the sequence, in order, by their numbers over all the sets.
  std::span<const std::uint32_t> Of(std::string_view name) const {
    const auto g = group_.find(name);
    if (g == group_.end()) return {};
    return std::span<const std::uint32_t>(rows_).subspan(firsts_[g->second],
                                                         firsts_[g->second + 1] - firsts_[g->second]);
  }
  // The set of a row so numbered, and the row in it.
  std::pair<std::size_t, std::size_t> SetAndRow(std::uint32_t k) const {
    const auto set =
        static_cast<std::size_t>(std::upper_bound(setFirsts_.begin(), setFirsts_.end(), k) - setFirsts_.begin() - 1);
    return {set, k - setFirsts_[set]};
  }

 private:
  std::unordered_map<std::string_view, std::uint32_t> group_;
  std::vector<std::size_t> firsts_;       // group g's rows: firsts_[g] .. firsts_[g + 1] - 1
  std::vector<std::uint32_t> setFirsts_;  // the number of each set's first row
  std::vector<std::uint32_t> rows_;
};

}  // namespace

void AnnotateSites(const TSeqSet& set, const TaTFSet& sets, TRichDocument& view, const TGaplessTable& gapless,
                   ADWord& seqLines, TUiHost& host) {
  if (set.Count == 0 || sets.empty()) return;
  seqLines.assign(set.Count, 0);
  const TRowsByName rowsOf(sets);
  // A sequence's label lines may be held twice: while their buffer grows, and when lines made
  // longer by labels past the end are written out again.
  const std::uint64_t available = AvailableMemory();
  const std::size_t viewAtStart = view.CharCount();
  for (std::uint32_t i = 0; i < set.Count; ++i) {
    const std::uint64_t added = view.CharCount() - viewAtStart;
    const std::uint64_t room = available > added ? (available - added) / 2 : 0;
    const TSeq s = set.Seqs[i];
    const std::string prefix = LinePrefix(s.Name);
    const auto n = static_cast<std::uint32_t>(s.Seq.size());
    view.AppendLine(prefix, s.Seq);
    const std::size_t line = view.LineCount() - 1;
    seqLines[i] = static_cast<std::uint32_t>(line);
    // A sequence without sites has no label lines.
    const std::span<const std::uint32_t> rows = rowsOf.Of(s.Name);
    if (rows.empty()) continue;
    TLabelStack labels(prefix, n, room);
    std::optional<std::string> ungapped;
    TTFSet shown;
    std::size_t shownSet = SIZE_MAX;
    for (const std::uint32_t k : rows) {
      const auto [t, j] = rowsOf.SetAndRow(k);
      // A sequence's rows of one set come one after another.
      if (t != shownSet) {
        shownSet = t;
        shown = sets[t];
      }
      const std::optional<TSite> site = SiteOfRow(shown, j);
      if (!site) continue;
      // Both ends are looked up, each with its message, before a missing one skips the row.
      const std::uint32_t c = ColumnOf(gapless, i, site->Pos, host);
      const std::uint32_t d = ColumnOf(gapless, i, site->Pos + site->Length - 1, host);
      if (c == 0 || d == 0) continue;
      if (d >= c) {
        REStyleRange(view, line, prefix.size() + c - 1, d - c + 1, kREUnderline);
        REColorRange(view, line, prefix.size() + c - 1, d - c + 1, shown.Color);
      }
      if (!labels.Place(c, site->Label)) throw std::bad_alloc();
      if (site->Residues.empty()) continue;
      if (!ungapped) ungapped = s.Ungapped();
      MarkResidues(view, line, prefix.size(), *site, *ungapped, gapless, i, host);
    }
    for (std::string& block : labels.TakeBlocks()) view.AppendLines(std::move(block));
  }
}

void MarkConservedWindows(const TSeqSet& set, TRichDocument& view, const TConserved& conserved, const AByte& criteriaOn,
                          const ADWord& seqLines) {
  const auto nScores = static_cast<std::size_t>(std::max(conserved.NScores, 0));
  if (nScores == 0 || criteriaOn.empty() || seqLines.empty() || set.Count == 0 || conserved.Scores.empty() ||
      conserved.Scores[0].empty() || criteriaOn.size() != nScores ||
      std::all_of(criteriaOn.begin(), criteriaOn.end(), [](std::uint8_t b) { return b == 0; })) {
    return;
  }
  // A reading that stopped part-way can leave the tables of unequal length: only windows that
  // every table used here holds are judged, and a ticked score without a threshold or a column
  // of scores passes no window.
  std::size_t windows = std::min({conserved.Scores[0].size(), conserved.WinStart.size(), conserved.WinEnd.size()});
  for (std::size_t k = 0; k < nScores; ++k) {
    if (criteriaOn[k] == 0) continue;
    if (k >= conserved.Scores.size() || k >= conserved.Thresholds.size()) return;
    windows = std::min(windows, conserved.Scores[k].size());
  }
  // Every sequence gets the same windows in the same colour, so they are judged once and joined
  // where they overlap or touch: each line then takes one range per stretch, not per window.
  std::vector<std::pair<std::int64_t, std::int64_t>> stretches;  // first and last column
  for (std::size_t w = 0; w < windows; ++w) {
    bool conservedHere = true;
    for (std::size_t k = 0; k < nScores && conservedHere; ++k) {
      conservedHere = criteriaOn[k] == 0 || conserved.Scores[k][w] < conserved.Thresholds[k];
    }
    // A start below column 1 would colour the line's prefix; the window starts at the first column.
    const std::int64_t first = std::max<std::int64_t>(conserved.WinStart[w], 1), last = conserved.WinEnd[w];
    if (conservedHere && last >= first) stretches.emplace_back(first, last);
  }
  std::sort(stretches.begin(), stretches.end());
  std::vector<std::pair<std::int64_t, std::int64_t>> joined;
  for (const auto& s : stretches) {
    if (!joined.empty() && s.first <= joined.back().second + 1) {
      joined.back().second = std::max(joined.back().second, s.second);
    } else {
      joined.push_back(s);
    }
  }
  // Lines past the view's end and columns past a line's end are left alone by the range
  // routines, which covers stale line numbers and windows beyond the last column.
  const std::size_t count = std::min<std::size_t>(set.Count, seqLines.size());
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t prefix = LinePrefix(set.Seqs[i].Name).size();
    for (const auto& [first, last] : joined) {
      REBackColorRange(view, seqLines[i], prefix + static_cast<std::size_t>(first) - 1,
                       static_cast<std::size_t>(last - first + 1), kConservedBackColor);
    }
  }
}

}  // namespace veltra
