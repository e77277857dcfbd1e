/*
 * Reads RTF of one fixed shape back into lines and per-character formats, and builds the same
 * structure straight from a document, so that the two can be compared. The lexer cuts the text
 * into tokens; the reader asks for them one at a time, in the order header, font table, colour
 * table, page, body, with no way to put one back. The colour table has to be read before the body
 * because groups refer to it by index. Two sample documents and a helper that gathers the writer's
 * output supply input for such checks.
 */
#include "RtfReader.h"

#include "Collected.h"
#include "ktRE/RtfWriter.h"

#include <cctype>
#include <stdexcept>

#include "ktRE/ktRE.h"

namespace {

[[noreturn]] void Refuse(const std::string& what) { throw std::runtime_error("RTF refused: " + what); }

// Kind starts as kEnd, so a token left untouched stands for the end of the text. Number is empty
// when the word has no digits, which is not the same as 0: \b and \b0 are told apart.
struct TToken {
  enum TKind { kOpen, kClose, kWord, kChar, kEnd } Kind = kEnd;
  std::string Word;                 // a control word's letters
  std::optional<long long> Number;  // its parameter
  char Char = 0;                    // a character of text (escaped ones included)
};

// Holds a view, so the text must outlive it. Next consumes what it returns, and there is no
// look-ahead; line breaks between tokens are skipped, since RTF does not count them as text.
class TLexer {
 public:
  explicit TLexer(std::string_view text) : text_(text) {}

  TToken Next() {
    while (pos_ < text_.size() && (text_[pos_] == '\n' || text_[pos_] == '\r')) ++pos_;
    TToken t;
    if (pos_ >= text_.size()) return t;
    const char c = text_[pos_++];
    if (c == '{') return t.Kind = TToken::kOpen, t;
    if (c == '}') return t.Kind = TToken::kClose, t;
    if (c != '\\') {
      // A tab or a byte from 0x80 on has to come escaped, as \tab or \'80; 0x7F is let through as
      // it stands.
      if (c == '\t' || static_cast<unsigned char>(c) >= 0x80 || static_cast<unsigned char>(c) < 0x20) {
        Refuse("unescaped byte " + std::to_string(static_cast<unsigned char>(c)));
      }
      t.Kind = TToken::kChar;
      t.Char = c;
      return t;
    }
    if (pos_ >= text_.size()) Refuse("backslash at the end");
    const char d = text_[pos_++];
    if (d == '\\' || d == '{' || d == '}') {
      t.Kind = TToken::kChar;
      t.Char = d;
      return t;
    }
    if (d == '\'') {
      if (pos_ + 2 > text_.size()) Refuse("short \\'");
      t.Kind = TToken::kChar;
      t.Char = static_cast<char>(std::stoi(std::string(HexPair()), nullptr, 16));
      return t;
    }
    if (!std::islower(static_cast<unsigned char>(d))) Refuse(std::string("control symbol \\") + d);
    t.Kind = TToken::kWord;
    t.Word = d;
    while (pos_ < text_.size() && std::islower(static_cast<unsigned char>(text_[pos_]))) t.Word += text_[pos_++];
    const std::size_t digits = pos_;
    while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    if (pos_ > digits) {
      // Nine digits at most keep the value below 10^9, so it fits a long long and also the int
      // that the font size is cast to.
      if (pos_ - digits > 9) Refuse("number too long after \\" + t.Word);
      t.Number = std::stoll(std::string(text_.substr(digits, pos_ - digits)));
    }
    // One space after a control word belongs to the word and a second one is text: \b, two spaces
    // and x give the word b, a blank and x.
    if (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    return t;
  }

 private:
  std::string_view HexPair() {
    const std::string_view pair = text_.substr(pos_, 2);
    for (const char h : pair) {
      if (!std::isxdigit(static_cast<unsigned char>(h)) || std::isupper(static_cast<unsigned char>(h))) {
        Refuse("bad hex digits in \\'");
      }
    }
    pos_ += 2;
    return pair;
  }
  std::string_view text_;
  std::size_t pos_ = 0;
};

// Serves one text: Read moves out_ away at its end, so a second call would have neither tokens nor
// a fresh result to fill.
class TReader {
 public:
  explicit TReader(std::string_view rtf) : lex_(rtf) {}

  TRtfContent Read() {
    Expect(TToken::kOpen, "{");
    ExpectWord("rtf", 1);
    ExpectWord("ansi", std::nullopt);
    ExpectWord("ansicpg", 1252);
    ExpectWord("deff", 0);
    ReadFontTable();
    ReadColorTable();
    out_.PaperWidth = Number("paperw");
    out_.PaperHeight = Number("paperh");
    for (const char* margin : {"margl", "margr", "margt", "margb"}) out_.Margins.push_back(Number(margin));
    ExpectWord("landscape", std::nullopt);
    ExpectWord("pard", std::nullopt);
    ExpectWord("plain", std::nullopt);
    out_.TabStop = Number("tx");
    ExpectWord("f", 0);
    const TToken size = lex_.Next();
    if (size.Kind != TToken::kWord || size.Word != "fs" || !size.Number) Refuse("no font size");
    out_.FontHalfPoints = static_cast<int>(*size.Number);
    ReadBody();
    if (lex_.Next().Kind != TToken::kEnd) Refuse("something after the closing brace");
    return std::move(out_);
  }

 private:
  void Expect(TToken::TKind kind, const char* what) {
    if (lex_.Next().Kind != kind) Refuse(std::string("expected ") + what);
  }
  // The number of the control word that must come next.
  long long Number(const char* word) {
    const TToken t = lex_.Next();
    if (t.Kind != TToken::kWord || t.Word != word || !t.Number) Refuse(std::string("expected \\") + word + "N");
    return *t.Number;
  }
  void ExpectWord(const char* word, std::optional<long long> number) {
    const TToken t = lex_.Next();
    // The number is compared as an optional: nullopt demands a word with no digits, so \pard0
    // fails where \pard is expected.
    if (t.Kind != TToken::kWord || t.Word != word || t.Number != number) Refuse(std::string("expected \\") + word);
  }

  void ReadFontTable() {
    Expect(TToken::kOpen, "{ of the font table");
    ExpectWord("fonttbl", std::nullopt);
    Expect(TToken::kOpen, "{ of the font");
    ExpectWord("f", 0);
    ExpectWord("fmodern", std::nullopt);
    ExpectWord("fcharset", 0);
    for (TToken t = lex_.Next();; t = lex_.Next()) {
      if (t.Kind != TToken::kChar) Refuse("font name not closed by ;");
      if (t.Char == ';') break;
      out_.FontName += t.Char;
    }
    Expect(TToken::kClose, "} of the font");
    Expect(TToken::kClose, "} of the font table");
  }

  void ReadColorTable() {
    Expect(TToken::kOpen, "{ of the colour table");
    ExpectWord("colortbl", std::nullopt);
    TToken t = lex_.Next();
    // Entry 0 is a bare semicolon, the automatic colour. It is not stored, so entry 1 lands at
    // Colors[0].
    if (t.Kind != TToken::kChar || t.Char != ';') Refuse("colour table without its automatic entry");
    for (t = lex_.Next(); t.Kind == TToken::kWord; t = lex_.Next()) {
      TRgb rgb;
      rgb.R = Channel(t, "red");
      rgb.G = Channel(lex_.Next(), "green");
      rgb.B = Channel(lex_.Next(), "blue");
      const TToken end = lex_.Next();
      if (end.Kind != TToken::kChar || end.Char != ';') Refuse("colour entry not closed by ;");
      out_.Colors.push_back(rgb);
    }
    if (t.Kind != TToken::kClose) Refuse("} of the colour table");
  }

  static std::uint8_t Channel(const TToken& t, const char* word) {
    if (t.Kind != TToken::kWord || t.Word != word || !t.Number || *t.Number > 255) {
      Refuse(std::string("expected \\") + word + " 0..255");
    }
    return static_cast<std::uint8_t>(*t.Number);
  }

  TRgb Color(const TToken& t) const {
    // \cf2 takes Colors[1]. Index 0, the automatic colour, is refused: a group in the default
    // colour has to leave the control out.
    if (!t.Number || *t.Number < 1 || static_cast<std::size_t>(*t.Number) > out_.Colors.size()) {
      Refuse("colour index outside the table in \\" + t.Word);
    }
    return out_.Colors[static_cast<std::size_t>(*t.Number) - 1];
  }

  // The controls at the start of a group, up to its first text.
  std::pair<TShownFormat, TToken> ReadGroupFormat() {
    // Gathers controls until a token that is not one and hands that token back with the format,
    // because the lexer has already passed it and the caller must still treat it as text or as a
    // brace.
    TShownFormat f;
    std::optional<TRgb> pattern, back, highlight;
    bool shading = false;
    TToken t = lex_.Next();
    for (; t.Kind == TToken::kWord; t = lex_.Next()) {
      const auto flag = [&](std::uint8_t bit) {
        if (t.Number) Refuse("\\" + t.Word + " with a number");
        f.Style = static_cast<std::uint8_t>(f.Style | bit);
      };
      if (t.Word == "cf") {
        f.Color = Color(t);
      } else if (t.Word == "chshdng" && t.Number == 0) {
        shading = true;
      } else if (t.Word == "chcbpat") {
        pattern = Color(t);
      } else if (t.Word == "cb") {
        back = Color(t);
      } else if (t.Word == "highlight") {
        highlight = Color(t);
      } else if (t.Word == "b") {
        flag(kREBold);
      } else if (t.Word == "i") {
        flag(kREItalic);
      } else if (t.Word == "ul") {
        flag(kREUnderline);
      } else if (t.Word == "strike") {
        flag(kREStrikeOut);
      } else {
        break;  // text-level word: the group's text begins
      }
    }
    if (pattern || back || highlight || shading) {
      // The ways of giving a background must agree: \chshdng0 has to be there, and the other three
      // must name the same colour. The colours are compared, not their indexes, and a missing
      // pattern fails by itself, so equal but empty values do not pass.
      if (!shading || !pattern || pattern != back || pattern != highlight) {
        Refuse("background not given in all its forms alike");
      }
      f.BackColor = pattern;
    }
    if (f == TShownFormat{}) Refuse("format group without a format");
    return {f, t};
  }

  // Formats gets one entry more than the line has characters, for the break. afterGroup holds from
  // a group's closing brace to the next piece of text, which lets a neighbour of equal format be
  // refused while the same format after plain text is accepted.
  void ReadBody() {
    const TShownFormat plain;
    TShownFormat current = plain, lastGroup = plain;
    bool inGroup = false, groupHasText = false, afterGroup = false;
    std::string line;
    std::vector<TShownFormat> formats;
    TToken t = lex_.Next();
    for (;; t = lex_.Next()) {
      if (t.Kind == TToken::kEnd) Refuse("no closing brace");
      if (t.Kind == TToken::kOpen) {
        if (inGroup) Refuse("nested group in the text");
        auto [format, first] = ReadGroupFormat();
        if (afterGroup && format == lastGroup) Refuse("group repeats the format of the one before it");
        current = format;
        inGroup = true;
        groupHasText = false;
        ++out_.FormatGroups;
        // The token that ended the controls goes through the checks below: a closing brace there
        // means an empty group, and text is stored at once.
        t = first;
      }
      if (t.Kind == TToken::kClose) {
        if (!inGroup) break;
        if (!groupHasText) Refuse("empty format group");
        lastGroup = current;
        current = plain;
        inGroup = false;
        afterGroup = true;
        continue;
      }
      afterGroup = false;
      groupHasText = true;
      if (t.Kind == TToken::kChar) {
        line += t.Char;
        formats.push_back(current);
      } else if (t.Kind == TToken::kWord && t.Word == "tab" && !t.Number) {
        line += '\t';
        formats.push_back(current);
      } else if (t.Kind == TToken::kWord && t.Word == "par" && !t.Number) {
        formats.push_back(current);
        out_.Lines.push_back(std::move(line));
        out_.Formats.push_back(std::move(formats));
        line.clear();
        formats.clear();
      } else if (t.Kind == TToken::kWord) {
        Refuse("unknown control word \\" + t.Word);
      } else {
        Refuse("unexpected {");
      }
    }
    if (!line.empty()) Refuse("text after the last \\par");
  }

  TLexer lex_;
  TRtfContent out_;
};

}  // namespace

TShownFormat ShownFormat(const TCharFormat& format) {
  TShownFormat f;
  if (format.Color) f.Color = ShownRgb(*format.Color);
  if (format.BackColor) f.BackColor = ShownRgb(*format.BackColor);
  f.Style = format.Style;
  return f;
}

TRtfContent ReadRtfStrict(std::string_view rtf) { return TReader(rtf).Read(); }

// Fills Lines and Formats alone; font, page, colour table and group count keep their defaults, so
// a comparison has to stick to those two.
TRtfContent ShownContent(const TRichDocument& view) {
  TRtfContent c;
  for (std::size_t line = 0; line < view.LineCount(); ++line) {
    c.Lines.emplace_back(view.LineText(line));
    std::vector<TShownFormat> formats;
    // The <= takes in the column after the last character, the place of the break, to match the
    // entry that \par adds in ReadBody; an empty line thus has one format.
    for (std::size_t column = 0; column <= view.LineText(line).size(); ++column) {
      formats.push_back(ShownFormat(view.FormatAt(line, column)));
    }
    c.Formats.push_back(std::move(formats));
  }
  return c;
}

TRichDocument MarkedEveryWay() {
  TRichDocument doc;
  doc.AppendLine("");
  doc.AppendLine("\t\t{{\\}} 12 \x80\x81\x9f\xff\x01\x7f end");
  doc.AppendLine("name> \tACGTACGTACGT");
  doc.AppendLine("");
  REColorRange(doc, 1, 0, 8, 0x10EF0000);
  REColorRange(doc, 1, 4, 8, 0x000000);
  REBackColorRange(doc, 1, 2, 20, 0xFFFFFF);
  REBackColorRange(doc, 2, 3, 4, 0xF0FF0000);
  REStyleRange(doc, 2, 0, 12, kREItalic | kREUnderline);
  REAddStyleRange(doc, 2, 5, 3, kREStrikeOut);
  doc.Select(RELineIndex(doc, 1) + 20, 9);
  REAddSelStyle(doc, kREBold);
  return doc;
}

TRichDocument SmallMarked() {
  TRichDocument doc;
  doc.AppendLine("s> \tACGT");
  doc.AppendLine("<&>\"\x80\x01");
  // Column 3 is the tab and column 4 the A, so these marks start just past the tab.
  REStyleRange(doc, 0, 4, 2, kREUnderline | kREStrikeOut);
  REColorRange(doc, 0, 4, 2, 0xFF0000);
  REAddStyleRange(doc, 0, 4, 1, kREBold | kREItalic);
  REBackColorRange(doc, 0, 5, 3, 0x00FFFF);
  return doc;
}

std::string WrittenRtf(const TFigure& figure) {
  return Collected([&](const TChunkSink& sink) { WriteRtf(figure, sink); });
}
