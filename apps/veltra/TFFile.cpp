#include "TFFile.h"

#include <algorithm>
#include <new>
#include <optional>

#include "TableText.h"
#include "ktio/ktinput.h"
#include "ktio/numtext.h"
#include "ktui/TUiHost.h"

namespace veltra {

std::uint32_t SetColor(std::uint32_t k) {
  if (k < SetColors.size()) return SetColors[k];
  // Repeats every eight sets; the bits shifted past bit 31 are dropped.
  return (255u << (4 * k % 32)) + 0xFF0000u;
}

std::uint64_t TTextStore::LongLength(std::size_t i) const {
  return std::lower_bound(long_.begin(), long_.end(), std::pair<std::size_t, std::uint64_t>(i, 0))->second;
}

void TTextStore::push_back(std::string_view text) {
  if (text.size() > UINT32_MAX) throw std::bad_alloc();
  if (count_ % kGroup == 0) {
    const std::size_t block = blocks_.empty() ? 0 : blocks_.size() - 1;
    lengths_.emplace_back();
    starts_.push_back(std::uint64_t{block} << 32 | (end_ - (bases_.empty() ? 0 : bases_[block])));
  }
  if (text.size() > room_) {
    // What is left of the last block stays unused; a long text takes a block of its own.
    const std::size_t size = std::max(kBlock, text.size());
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
    bases_.push_back(end_);
    room_ = size;
  }
  if (!text.empty()) std::copy(text.begin(), text.end(), blocks_.back().get() + (end_ - bases_.back()));
  end_ += text.size();
  room_ -= text.size();
  if (text.size() >= kLong) long_.emplace_back(count_, text.size());
  lengths_.back()[count_ % kGroup] = static_cast<std::uint8_t>(std::min<std::size_t>(text.size(), kLong));
  ++count_;
}

TaTFSet::TaTFSet(std::initializer_list<TTFSet> sets) {
  for (const TTFSet& s : sets) push_back(s);
}

TaTFSet::TaTFSet(const TaTFSet& other) {
  for (const TTFSet s : other) push_back(s);
}

TaTFSet& TaTFSet::operator=(const TaTFSet& other) {
  if (this != &other) *this = TaTFSet(other);
  return *this;
}

TTFSet TaTFSet::operator[](std::size_t k) const {
  const TEntry& e = entries_[k];
  TTFSet s;
  s.Color = e.Color;
  s.MatchType = e.MatchType;
  const auto texts = [&](TTextField f) {
    const auto i = static_cast<std::size_t>(f);
    return TTextColumn(&texts_, e.Texts + Before([&e](std::size_t g) { return e.TextCount(g); }, i), e.TextCount(i));
  };
  const auto numbers = [&](TNumberField f) {
    const auto i = static_cast<std::size_t>(f);
    return TNumberColumn(&numbers_, e.Numbers + Before([&e](std::size_t g) { return e.NumberCount(g); }, i),
                         e.NumberCount(i));
  };
  const auto text = [&](TTextField f) {
    const TTextColumn column = texts(f);
    return column.empty() ? std::string_view() : column[0];
  };
  s.Name = text(TTextField::Name);
  s.Comment = text(TTextField::Comment);
  s.SeqNames = texts(TTextField::SeqNames);
  s.Positions = numbers(TNumberField::Positions);
  s.Labels = texts(TTextField::Labels);
  s.Sites = texts(TTextField::Sites);
  s.Lengths = numbers(TNumberField::Lengths);
  return s;
}

void TaTFSet::resize(std::size_t n) {
  TEntry fresh;
  fresh.Texts = static_cast<std::uint32_t>(texts_.size());
  fresh.Numbers = static_cast<std::uint32_t>(numbers_.size());
  entries_.resize(n, fresh);
}

void TaTFSet::push_back(const TTFSet& set) {
  resize(size() + 1);
  Assign(size() - 1, set, kAllFields);
}

void TaTFSet::Assign(std::size_t k, const TTFSet& from, std::uint16_t fields) {
  const auto texts = [&](TTextField f, const TTextColumn& column) {
    if ((fields & Bit(f)) != 0) SetTexts(k, f, column.size(), [&](std::size_t i) { return column[i]; });
  };
  const auto text = [&](TTextField f, std::string_view value) {
    if ((fields & Bit(f)) != 0) SetText(k, f, value);
  };
  const auto numbers = [&](TNumberField f, const TNumberColumn& column) {
    if ((fields & Bit(f)) != 0) SetNumbers(k, f, column.size(), [&](std::size_t i) { return column[i]; });
  };
  text(TTextField::Name, from.Name);
  if ((fields & kColorBit) != 0) SetColor(k, from.Color);
  if ((fields & kMatchTypeBit) != 0) SetMatchType(k, from.MatchType);
  text(TTextField::Comment, from.Comment);
  texts(TTextField::SeqNames, from.SeqNames);
  numbers(TNumberField::Positions, from.Positions);
  texts(TTextField::Labels, from.Labels);
  texts(TTextField::Sites, from.Sites);
  numbers(TNumberField::Lengths, from.Lengths);
}

namespace {

using TTextField = TaTFSet::TTextField;
using TNumberField = TaTFSet::TNumberField;

// Reads set k from its block's lines, start (the header) to end (the "*" line or the line
// count); `written` takes the bit of each field it writes. `rest` is room for what is left of
// each row.
std::optional<std::string> ReadSet(const TTextLines& tf, std::uint32_t start, std::uint32_t end, TaTFSet& sets,
                                   std::size_t k, std::uint16_t& written, std::vector<std::string_view>& rest) {
  const auto setText = [&](TTextField field, std::string_view text) {
    sets.SetText(k, field, text);
    written |= TaTFSet::Bit(field);
  };
  std::uint32_t line = start;
  const auto name = FindKey(tf, "Name =", line);
  if (!name) return "Name definition not found";
  setText(TTextField::Name, *name);
  line = start;
  const auto type = FindKey(tf, "MatchType =", line);
  if (!type) return "MatchType definition not found";
  std::uint8_t matchType = kMatchDirect;
  if (*type == "direct") {
    matchType = kMatchDirect;
  } else if (*type == "case-sensitive") {
    matchType = kMatchCaseSensitive;
  } else if (*type == "length") {
    matchType = kMatchLength;
  } else {
    return "Unknown TF interpretation mode: " + *type;
  }
  sets.SetMatchType(k, matchType);
  written |= TaTFSet::kMatchTypeBit;
  line = start;
  if (!FindKey(tf, "[[TABLE]]", line)) return "TF [[TABLE]] not found";
  if (line + 1 >= end) return "Could not find data in [[TABLE]]";
  std::uint32_t first = line + 1;
  if (IsCommentLine(tf, first)) {
    setText(TTextField::Comment, tf[first]);
    ++first;
    if (first >= end) return "Could not find data in [[TABLE]] (2)";
  }
  // The table is cut straight into the sets' texts, a column at a time, each row from where
  // the column before ended. A table narrower than two or three columns has blank fields there.
  const std::size_t rows = end - first;
  rest.resize(rows);
  for (std::size_t r = 0; r < rows; ++r) rest[r] = tf[static_cast<std::uint32_t>(first + r)];
  const std::uint32_t width = ColumnCount(rest, 0, static_cast<std::uint32_t>(rows - 1), ' ', 4);
  const auto field = [&](std::size_t r, std::uint32_t c) {
    return c < width ? CutField(rest[r], ' ') : std::string_view();
  };
  const auto texts = [&](TTextField f, std::uint32_t c) {
    sets.SetTexts(k, f, rows, [&](std::size_t r) { return field(r, c); });
    written |= TaTFSet::Bit(f);
  };
  // The number of fields that are no number.
  const auto numbers = [&](TNumberField f, std::uint32_t c) {
    std::uint32_t failures = 0;
    sets.SetNumbers(k, f, rows, [&](std::size_t r) {
      const auto value = TextToDWord(field(r, c));
      if (!value) ++failures;
      return value.value_or(0);
    });
    written |= TaTFSet::Bit(f);
    return failures;
  };
  // Stored in the order of the table's columns, so that a failure leaves the columns before it.
  texts(TTextField::SeqNames, 0);
  if (numbers(TNumberField::Positions, 1) != 0) return "Conversion error [1]";
  texts(TTextField::Labels, 2);
  // A table without a fourth column has no sites to read; it is refused rather than read past.
  if (width < 4) return "No site column in TF [[TABLE]]";
  if (matchType == kMatchLength) {
    if (numbers(TNumberField::Lengths, 3) != 0) return "Conversion error [3]";
  } else {
    texts(TTextField::Sites, 3);
  }
  return std::nullopt;
}

// The sets of a binding-site file, read from its lines as they come. Only the lines from the
// header of the set being read on are kept: a set is read as soon as its block has ended and
// the keys searched from its header have come. Those are searched to the end of the file, so a
// key that no line of its block holds keeps the lines until the file has ended.
class TSetReader {
 public:
  void Add(std::string_view line) {
    // After a failure the rest of the file is only read through, so that it fails as a whole;
    // outside a block an empty line, which starts none, is not kept.
    if (failure_ || (line.empty() && !header_)) return;
    if (room_ != 0 && lines_.TextBytes() + line.size() > kSmallBlock) {
      lines_.Reserve(room_);
      room_ = 0;
    }
    lines_.Add(line, " \t");
    if (!waiting_) Advance(false);
  }
  void Finish() {
    if (!failure_) Advance(true);
  }
  // The room for a large block's lines: as much as the whole file's would take, taken at once
  // when a block needs more than a little, so that a growing block is never moved; the large
  // old rooms it would leave behind make the heap keep later large blocks to itself.
  void SetRoom(std::uint64_t bytes) { room_ = bytes; }
  TaTFSet& Sets() { return sets_; }
  const std::optional<std::string>& Failure() const { return failure_; }
  // The fields of the first set that the file gave it.
  std::uint16_t FirstWritten() const { return firstWritten_; }

 private:
  // Lines looked through for a header before they are let go.
  static constexpr std::uint32_t kScanned = 4096;
  static constexpr std::uint64_t kSmallBlock = std::uint64_t{64} << 10;
  bool HasKeys(std::uint32_t from) const {
    for (const std::string_view key : {"Name =", "MatchType =", "[[TABLE]]"}) {
      std::uint32_t line = from, pos = 0;
      if (!lines_.FindFirst(key, line, pos)) return false;
    }
    return true;
  }
  void Advance(bool ended);

  TTextLines lines_;
  std::uint64_t room_ = 0;
  std::uint32_t scan_ = 0;  // the next line to look at
  std::optional<std::uint32_t> header_, end_;
  bool waiting_ = false;  // for a key past its block
  TaTFSet sets_;
  std::uint16_t firstWritten_ = 0;
  std::optional<std::string> failure_;
  std::vector<std::string_view> rest_;
};

void TSetReader::Advance(bool ended) {
  for (;;) {
    if (!header_) {
      while (scan_ < lines_.size() && !IsStarBlockLine(lines_[scan_], "[TF]")) ++scan_;
      if (scan_ == lines_.size()) {
        if (ended || scan_ >= kScanned) {
          lines_.DropFirst(scan_);
          scan_ = 0;
        }
        return;
      }
      header_ = scan_++;
    }
    if (!end_) {
      while (scan_ < lines_.size() && !IsStarBlockLine(lines_[scan_], "*")) ++scan_;
      if (scan_ == lines_.size() && !ended) return;
      end_ = scan_;
    }
    if (!ended && !HasKeys(*header_)) {
      waiting_ = true;
      return;
    }
    const std::size_t k = sets_.size();
    sets_.resize(k + 1);
    std::uint16_t written = 0;
    failure_ = ReadSet(lines_, *header_, *end_, sets_, k, written, rest_);
    if (k == 0) firstWritten_ = written;
    if (failure_) {
      lines_ = {};
      return;
    }
    // The next block is searched from this one's end line, which is none.
    lines_.DropFirst(*end_ + 1);
    scan_ = 0;
    header_.reset();
    end_.reset();
    waiting_ = false;
  }
}

}  // namespace

void ReadTFFile(const std::string& fileName, TaTFSet& sets, TUiHost& host) {
  TSetReader reader;
  // A file that cannot be opened holds no lines.
  if (Ttf::CanOpen(fileName)) {
    TTextInput input(fileName);
    reader.SetRoom(input.ExpectedSize());
    TLineSplitter splitter;
    const auto line = [&](std::string_view text) { reader.Add(text); };
    input.ReadChunks([&](std::string_view piece) { return splitter.Feed(piece, line); });
    splitter.Finish(line);
  }
  reader.Finish();
  TaTFSet& read = reader.Sets();
  if (read.empty()) {
    host.ShowMessage("No [TF] block found!");
    return;
  }
  // The first set was an entry before (the list is sized to each set as it is read, which
  // drops the others): it keeps what the file did not give it.
  if (!sets.empty()) read.Assign(0, sets[0], TaTFSet::kAllFields & ~reader.FirstWritten());
  if (!reader.Failure()) {
    for (std::uint32_t k = 0; k < read.size(); ++k) read.SetColor(k, SetColor(k));
  }
  sets = std::move(read);
  if (reader.Failure()) host.ShowMessage(*reader.Failure());
}

}  // namespace veltra
