#include "TFFile.h"

#include <algorithm>
#include <new>
#include <optional>

#include "TableText.h"
#include "ktio/numtext.h"
#include "ktui/TUiHost.h"

namespace veltra {

std::uint32_t SetColor(std::uint32_t k) {
  if (k < SetColors.size()) return SetColors[k];
  // Repeats every eight sets; the bits shifted past bit 31 are dropped.
  return (255u << (4 * k % 32)) + 0xFF0000u;
}

TTextColumn::TTextColumn(std::initializer_list<std::string_view> texts) {
  for (const std::string_view t : texts) push_back(t);
}

TTextColumn::TTextColumn(const TTextColumn& other)
    : text_(other.text_),
      starts_(other.starts_ ? std::make_unique<std::vector<std::uint32_t>>(*other.starts_) : nullptr),
      count_(other.count_) {}

TTextColumn& TTextColumn::operator=(const TTextColumn& other) {
  if (this != &other) *this = TTextColumn(other);
  return *this;
}

bool TTextColumn::operator==(const TTextColumn& other) const {
  // The starts are kept exactly when the texts differ in length, so equal columns agree in both.
  return count_ == other.count_ && text_ == other.text_ && (starts_ == nullptr) == (other.starts_ == nullptr) &&
         (starts_ == nullptr || *starts_ == *other.starts_);
}

void TTextColumn::push_back(std::string_view text) {
  if (text.size() > UINT32_MAX - text_.size() || count_ == UINT32_MAX) throw std::bad_alloc();
  if (starts_) {
    starts_->push_back(static_cast<std::uint32_t>(text_.size()));
  } else if (count_ > 0 && text.size() != text_.size() / count_) {
    // The first text of another length: from now on each text's start is kept.
    const std::size_t width = text_.size() / count_;
    starts_ = std::make_unique<std::vector<std::uint32_t>>();
    starts_->reserve(count_);
    for (std::size_t i = 1; i <= count_; ++i) starts_->push_back(static_cast<std::uint32_t>(i * width));
  }
  text_.append(text);
  ++count_;
}

namespace {

std::optional<std::string> ReadSet(const TTextLines& tf, std::uint32_t start, std::uint32_t end, TTFSet& set) {
  std::uint32_t line = start;
  const auto name = FindKey(tf, "Name =", line);
  if (!name) return "Name definition not found";
  set.Name = *name;
  line = start;
  const auto type = FindKey(tf, "MatchType =", line);
  if (!type) return "MatchType definition not found";
  if (*type == "direct") {
    set.MatchType = kMatchDirect;
  } else if (*type == "case-sensitive") {
    set.MatchType = kMatchCaseSensitive;
  } else if (*type == "length") {
    set.MatchType = kMatchLength;
  } else {
    return "Unknown TF interpretation mode: " + *type;
  }
  line = start;
  if (!FindKey(tf, "[[TABLE]]", line)) return "TF [[TABLE]] not found";
  if (line + 1 >= end) return "Could not find data in [[TABLE]]";
  std::uint32_t first = line + 1;
  if (IsCommentLine(tf, first)) {
    set.Comment = tf[first];
    ++first;
    if (first >= end) return "Could not find data in [[TABLE]] (2)";
  }
  // The table is cut straight into its columns: a string per field, even for a moment, would
  // take many times the room of a table of many short rows.
  const std::uint32_t width = ColumnCount(tf, first, end - 1, ' ', 4);
  TTextColumn names, labels, sites;
  ADWord positions, lengths;
  positions.reserve(end - first);
  if (set.MatchType == kMatchLength) lengths.reserve(end - first);
  std::uint32_t positionFailures = 0, lengthFailures = 0;
  const auto number = [](std::string_view text, ADWord& values, std::uint32_t& failures) {
    const auto value = TextToDWord(text);
    values.push_back(value.value_or(0));
    if (!value) ++failures;
  };
  for (std::uint32_t i = first; i < end; ++i) {
    // A table narrower than two or three columns has blank fields there.
    if (width < 2) number({}, positions, positionFailures);
    if (width < 3) labels.push_back({});
    CutFields(tf[i], ' ', width, [&](std::uint32_t c, std::string_view field) {
      switch (c) {
        case 0:
          names.push_back(field);
          break;
        case 1:
          number(field, positions, positionFailures);
          break;
        case 2:
          labels.push_back(field);
          break;
        default:
          if (set.MatchType == kMatchLength) {
            number(field, lengths, lengthFailures);
          } else {
            sites.push_back(field);
          }
      }
    });
  }
  // Stored in the order of the table's columns, so that a failure leaves the columns before it.
  set.SeqNames = std::move(names);
  set.Positions = std::move(positions);
  if (positionFailures != 0) return "Conversion error [1]";
  set.Labels = std::move(labels);
  // A table without a fourth column has no sites to read; it is refused rather than read past.
  if (width < 4) return "No site column in TF [[TABLE]]";
  if (set.MatchType == kMatchLength) {
    set.Lengths = std::move(lengths);
    if (lengthFailures != 0) return "Conversion error [3]";
  } else {
    set.Sites = std::move(sites);
  }
  return std::nullopt;
}

}  // namespace

void ReadTFFile(const std::string& fileName, TaTFSet& sets, TUiHost& host) {
  const TTextLines tf = LoadNormalized(fileName);
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  if (!FindStarBlock(tf, "[TF]", 0, start, end)) {
    host.ShowMessage("No [TF] block found!");
    return;
  }
  // The blocks are counted first: a list grown one set at a time would, while it moves,
  // hold twice the room that many small sets need.
  std::size_t blocks = 0;
  for (std::uint32_t from = start, to = end; FindStarBlock(tf, "[TF]", to, from, to);) ++blocks;
  sets.reserve(std::max(sets.size(), blocks + 1));
  std::size_t n = 0;
  do {
    ++n;
    sets.resize(n);
    if (const auto failure = ReadSet(tf, start, end, sets[n - 1])) {
      host.ShowMessage(*failure);
      return;
    }
  } while (FindStarBlock(tf, "[TF]", end, start, end));
  for (std::uint32_t k = 0; k < sets.size(); ++k) sets[k].Color = SetColor(k);
}

}  // namespace veltra
