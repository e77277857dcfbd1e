// NEXUS: the matrix of the first DATA or CHARACTERS block; every other block is passed over.
// Words are split at blanks and at the punctuation ";" and "="; "[...]" is a comment (comments
// may nest) wherever it stands; a name in single quotes may hold blanks and punctuation, a quote
// inside it doubled. DIMENSIONS gives NCHAR (and NTAX, also from a TAXA block); FORMAT may say
// GAP (read as "-"), MATCHCHAR (resolved against the first row) and INTERLEAVE. A plain matrix
// row is a name and NCHAR residues over as many words and lines as they take; an interleaved
// one is a name and the residues on its line, a name met again continuing its row. Transposed
// matrices, matrices without names and sets of states in braces or parentheses are refused.
#include <optional>

#include "AlignReaders.h"

namespace {

struct TToken {
  enum TKind { kEnd, kWord, kQuoted, kPunctuation } kind = kEnd;
  std::string text;
  std::uint64_t line = 0;
  bool Is(std::string_view upper) const { return kind == kWord && UpperCaseAscii(text) == upper; }
  bool IsPunctuation(char c) const { return kind == kPunctuation && text[0] == c; }
};

class TTokens {
 public:
  TTokens(std::string_view text, std::uint64_t firstLine, const std::string& inputName)
      : text_(text), line_(firstLine), inputName_(inputName) {}

  const TToken& Peek() {
    if (!peeked_) {
      next_ = Read();
      peeked_ = true;
    }
    return next_;
  }

  TToken Next() {
    Peek();
    peeked_ = false;
    return std::move(next_);
  }

  std::uint64_t Line() const { return line_; }

  EInOutError Error(std::uint64_t line, const std::string& what) const {
    return align::FormatError(inputName_, line, what);
  }

 private:
  TToken Read() {
    SkipBlanksAndComments();
    TToken t;
    t.line = line_;
    if (pos_ == text_.size()) return t;
    const char c = text_[pos_];
    if (c == ';' || c == '=') {
      t.kind = TToken::kPunctuation;
      t.text = std::string(1, c);
      ++pos_;
    } else if (c == '\'' || c == '"') {
      t.kind = TToken::kQuoted;
      t.text = ReadQuoted(c);
    } else {
      t.kind = TToken::kWord;
      const std::size_t start = pos_;
      while (pos_ < text_.size() && !IsSpace(text_[pos_]) &&
             std::string_view(";=['\"").find(text_[pos_]) == std::string_view::npos) {
        ++pos_;
      }
      t.text = std::string(text_.substr(start, pos_ - start));
    }
    return t;
  }

  static bool IsSpace(char c) { return static_cast<unsigned char>(c) <= ' '; }

  void Advance() {
    if (text_[pos_] == '\n') ++line_;
    ++pos_;
  }

  void SkipBlanksAndComments() {
    while (pos_ < text_.size()) {
      if (IsSpace(text_[pos_])) {
        Advance();
      } else if (text_[pos_] == '[') {
        const std::uint64_t start = line_;
        int depth = 0;
        do {
          if (pos_ == text_.size()) throw Error(start, "a comment [ is never closed with ]");
          if (text_[pos_] == '[') ++depth;
          if (text_[pos_] == ']') --depth;
          Advance();
        } while (depth > 0);
      } else {
        return;
      }
    }
  }

  // A quoted word; the quote doubled stands for itself.
  std::string ReadQuoted(char quote) {
    const std::uint64_t start = line_;
    std::string word;
    ++pos_;
    for (;;) {
      if (pos_ == text_.size()) throw Error(start, std::string("a quoted word ") + quote + " is never closed");
      if (text_[pos_] == quote) {
        if (pos_ + 1 < text_.size() && text_[pos_ + 1] == quote) {
          word += quote;
          pos_ += 2;
          continue;
        }
        ++pos_;
        return word;
      }
      word += text_[pos_];
      Advance();
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::uint64_t line_;
  const std::string& inputName_;
  TToken next_;
  bool peeked_ = false;
};

class TNexusReader : public align::TRowsReader {
 public:
  using TRowsReader::TRowsReader;

  void Line(std::string_view line, std::uint64_t number) override {
    // Joined without a break after the last line, so that the end is met on the last line.
    if (firstLine_ == 0) {
      firstLine_ = number;
    } else {
      text_ += '\n';
    }
    text_.append(line);
  }

  void End(std::uint64_t) override {
    TTokens tokens(text_, firstLine_, inputName_);
    if (!tokens.Next().Is("#NEXUS")) throw tokens.Error(firstLine_, "expected the header line #NEXUS");
    for (TToken t = tokens.Next(); t.kind != TToken::kEnd; t = tokens.Next()) {
      if (!t.Is("BEGIN")) throw tokens.Error(t.line, "expected BEGIN and the name of a block");
      const TToken name = tokens.Next();
      if (name.kind != TToken::kWord) throw tokens.Error(name.line, "expected the name of a block after BEGIN");
      Expect(tokens, ';', "after BEGIN " + name.text);
      if (name.Is("DATA") || name.Is("CHARACTERS")) {
        if (matrixRead_) {
          throw tokens.Error(name.line, "a second character matrix begins here; a file is read as one alignment");
        }
        ReadCharacters(tokens, name.text);
      } else {
        ReadBlock(tokens, name.text, name.Is("TAXA"));
      }
    }
    rows_.AddTo(set_, gap_);
  }

 private:
  using TPairs = std::vector<std::pair<std::string, TToken>>;  // KEY (upper case), value

  static void Expect(TTokens& tokens, char c, const std::string& where) {
    const TToken t = tokens.Next();
    if (!t.IsPunctuation(c)) throw tokens.Error(t.line, std::string("expected ") + c + " " + where);
  }

  // The items of a command up to its ";": KEY or KEY=VALUE.
  static TPairs ReadPairs(TTokens& tokens, const std::string& block) {
    TPairs pairs;
    for (;;) {
      TToken key = tokens.Next();
      if (key.IsPunctuation(';')) return pairs;
      if (key.kind == TToken::kEnd) throw EndsInside(tokens, block);
      TToken value;
      value.line = key.line;  // where a missing value is missed
      if (tokens.Peek().IsPunctuation('=')) {
        tokens.Next();
        value = tokens.Next();
        if (value.kind == TToken::kEnd) throw EndsInside(tokens, block);
      }
      pairs.emplace_back(UpperCaseAscii(key.text), std::move(value));
    }
  }

  static EInOutError EndsInside(const TTokens& tokens, const std::string& block) {
    return tokens.Error(tokens.Line(), "the file ends inside the block " + block + " (expected END;)");
  }

  // Whether `t` ends the block: END; or ENDBLOCK;.
  static bool EndsBlock(TTokens& tokens, const TToken& t, const std::string& block) {
    if (t.kind == TToken::kEnd) throw EndsInside(tokens, block);
    if (!t.Is("END") && !t.Is("ENDBLOCK")) return false;
    Expect(tokens, ';', "after " + t.text);
    return true;
  }

  // A block other than the matrix's: only a TAXA block's NTAX is of use.
  void ReadBlock(TTokens& tokens, const std::string& block, bool taxa) {
    for (TToken t = tokens.Next(); !EndsBlock(tokens, t, block); t = tokens.Next()) {
      const bool dimensions = t.Is("DIMENSIONS");
      if (t.IsPunctuation(';')) continue;
      for (const auto& [key, value] : ReadPairs(tokens, block)) {
        if (taxa && dimensions && key == "NTAX") taxa_ = Count(tokens, value, key);
      }
    }
  }

  static std::uint64_t Count(TTokens& tokens, const TToken& value, const std::string& key) {
    const auto n = align::WholeNumber(value.text);
    if (!n) throw tokens.Error(value.line, "expected a whole number after " + key + "=");
    return *n;
  }

  static char Symbol(TTokens& tokens, const TToken& value, const std::string& key) {
    if (value.text.size() != 1) throw tokens.Error(value.line, "expected one character after " + key + "=");
    return value.text[0];
  }

  void ReadCharacters(TTokens& tokens, const std::string& block) {
    for (TToken t = tokens.Next(); !EndsBlock(tokens, t, block); t = tokens.Next()) {
      if (t.IsPunctuation(';')) continue;
      if (t.Is("MATRIX")) {
        ReadMatrix(tokens, t.line);
        continue;
      }
      const bool dimensions = t.Is("DIMENSIONS"), format = t.Is("FORMAT");
      for (const auto& [key, value] : ReadPairs(tokens, block)) {
        if (dimensions && key == "NTAX") taxa_ = Count(tokens, value, key);
        if (dimensions && key == "NCHAR") columns_ = Count(tokens, value, key);
        if (!format) continue;
        if (key == "GAP") gap_ = Symbol(tokens, value, key);
        if (key == "MATCHCHAR") match_ = Symbol(tokens, value, key);
        if (key == "INTERLEAVE") interleaved_ = value.kind == TToken::kEnd || value.Is("YES");
        if (key == "TRANSPOSE" || key == "NOLABELS" || key == "TOKENS") {
          throw tokens.Error(value.line, "a matrix in FORMAT " + key + " is not read");
        }
      }
    }
  }

  void ReadMatrix(TTokens& tokens, std::uint64_t line) {
    if (!columns_) throw tokens.Error(line, "expected DIMENSIONS NCHAR= before MATRIX");
    matrixRead_ = true;
    const std::uint64_t columns = *columns_;
    auto cutShort = [&](std::uint64_t at, const std::string& name, std::size_t has) {
      return tokens.Error(at, "the matrix ends with " + align::Quoted(name) + " at " + std::to_string(has) + " of " +
                                  std::to_string(columns) + " columns");
    };
    for (;;) {
      const TToken name = tokens.Next();
      if (name.IsPunctuation(';')) break;
      if (name.kind == TToken::kEnd) throw tokens.Error(tokens.Line(), "the file ends inside the MATRIX (expected ;)");
      if (name.kind == TToken::kPunctuation) throw tokens.Error(name.line, "expected the name of a row");
      std::string* row = interleaved_ ? &rows_.Of(name.text) : nullptr;
      if (!row) {
        if (rows_.Find(name.text)) throw tokens.Error(name.line, align::Quoted(name.text) + " has a second row");
        row = &rows_.Add(name.text);
      }
      // A plain row takes words until it is full; an interleaved one the words on its line.
      while (interleaved_ ? tokens.Peek().kind == TToken::kWord && tokens.Peek().line == name.line
                          : row->size() < columns) {
        const TToken residues = tokens.Next();
        if (residues.kind != TToken::kWord) throw cutShort(residues.line, name.text, row->size());
        if (residues.text.find_first_of("{}()") != std::string::npos) {
          throw tokens.Error(residues.line, "a set of states in braces or parentheses is not read");
        }
        row->append(residues.text);
        if (row->size() > columns) {
          throw tokens.Error(residues.line, align::Quoted(name.text) + " has more than the " + std::to_string(columns) +
                                                " columns of NCHAR");
        }
      }
    }
    const std::uint64_t end = tokens.Line();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      if (rows_.Row(i).size() != columns) throw cutShort(end, rows_.Name(i), rows_.Row(i).size());
    }
    if (taxa_ && rows_.size() != *taxa_) {
      throw tokens.Error(
          end, "the matrix holds " + std::to_string(rows_.size()) + " rows, NTAX says " + std::to_string(*taxa_));
    }
    ResolveMatches(tokens, end);
  }

  // Each MATCHCHAR stands for the first row's character in its column.
  void ResolveMatches(TTokens& tokens, std::uint64_t line) {
    if (!match_ || rows_.size() == 0) return;
    const std::string& first = rows_.Row(0);
    if (first.find(*match_) != std::string::npos) {
      throw tokens.Error(line, std::string("the first row holds the MATCHCHAR ") + *match_);
    }
    for (std::size_t i = 1; i < rows_.size(); ++i) {
      std::string& row = rows_.Row(i);
      for (std::size_t p = 0; p < row.size(); ++p) {
        if (row[p] == *match_) row[p] = first[p];
      }
    }
  }

  std::string text_;
  std::uint64_t firstLine_ = 0;
  bool matrixRead_ = false;
  bool interleaved_ = false;
  std::optional<std::uint64_t> taxa_, columns_;
  std::optional<char> match_;
  char gap_ = '-';
};

}  // namespace

std::unique_ptr<TAlignReader> MakeNexusReader(TSeqSet& set, std::string inputName) {
  return std::make_unique<TNexusReader>(set, std::move(inputName));
}
