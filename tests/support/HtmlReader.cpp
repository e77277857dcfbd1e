#include "HtmlReader.h"

#include <stdexcept>

#include "ktRE/HtmlWriter.h"
#include "ktio/cp1252.h"

namespace {

[[noreturn]] void Refuse(const std::string& what) { throw std::runtime_error("HTML refused: " + what); }

// The text from `pos` up to `end`, which must come; `pos` moves past it.
std::string_view Until(std::string_view html, std::size_t& pos, std::string_view end) {
  const std::size_t at = html.find(end, pos);
  if (at == std::string_view::npos) Refuse("no " + std::string(end));
  const std::string_view text = html.substr(pos, at - pos);
  pos = at + end.size();
  return text;
}

void Expect(std::string_view html, std::size_t& pos, std::string_view text) {
  if (html.substr(pos, text.size()) != text) Refuse("expected " + std::string(text));
  pos += text.size();
}

TRgb Colour(std::string_view hex) {
  if (hex.size() != 7 || hex[0] != '#') Refuse("colour " + std::string(hex));
  const auto channel = [&](std::size_t i) {
    return static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  };
  return {channel(1), channel(3), channel(5)};
}

TShownFormat SpanFormat(std::string_view style) {
  TShownFormat f;
  while (!style.empty()) {
    const std::size_t end = style.find(';');
    if (end == std::string_view::npos) Refuse("style not closed by ;");
    const std::string_view item = style.substr(0, end);
    style.remove_prefix(end + 1);
    if (item.starts_with("color:")) {
      f.Color = Colour(item.substr(6));
    } else if (item.starts_with("background-color:")) {
      f.BackColor = Colour(item.substr(17));
    } else if (item == "font-weight:bold") {
      f.Style |= kREBold;
    } else if (item == "font-style:italic") {
      f.Style |= kREItalic;
    } else if (item == "text-decoration:underline") {
      f.Style |= kREUnderline;
    } else if (item == "text-decoration:line-through") {
      f.Style |= kREStrikeOut;
    } else if (item == "text-decoration:underline line-through") {
      f.Style |= kREUnderline | kREStrikeOut;
    } else {
      Refuse("style " + std::string(item));
    }
  }
  if (f == TShownFormat{}) Refuse("span without a format");
  return f;
}

}  // namespace

char EntityByte(std::string_view entity) {
  if (entity == "amp") return '&';
  if (entity == "lt") return '<';
  if (entity == "gt") return '>';
  if (entity == "quot") return '"';
  if (!entity.starts_with("#") || entity.size() < 2 ||
      entity.find_first_not_of("0123456789", 1) != std::string_view::npos) {
    Refuse("entity " + std::string(entity));
  }
  const auto u = static_cast<char32_t>(std::stoul(std::string(entity.substr(1))));
  if (u >= 0x2400 && u < 0x2420) return static_cast<char>(u - 0x2400);
  if (u == 0x2421) return '\x7f';
  if (const auto byte = UnicodeToCp1252(u); byte && *byte >= 0x80) return static_cast<char>(*byte);
  Refuse("character " + std::to_string(u));
}

THtmlContent ReadHtmlStrict(std::string_view html) {
  THtmlContent out;
  std::size_t pos = 0;
  Expect(html, pos, "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>");
  out.Title = Until(html, pos, "</title>\n</head>\n<body>\n");
  Expect(html, pos, "<pre style=\"font-family:'Courier New',monospace;font-size:");
  out.FontPixels = std::stoi(std::string(Until(html, pos, "px;tab-size:")));
  out.TabSize = std::stoi(std::string(Until(html, pos, ";")));
  Expect(html, pos, "-moz-tab-size:" + std::to_string(out.TabSize) + ";\">\n");
  const std::string_view body = Until(html, pos, "</pre>\n</body>\n</html>\n");
  if (pos != html.size()) Refuse("something after </html>");
  const TShownFormat plain;
  TShownFormat current = plain;
  bool inSpan = false;
  std::string line;
  std::vector<TShownFormat> formats;
  for (std::size_t i = 0; i < body.size();) {
    const char c = body[i];
    if (body.substr(i, 13) == "<span style=\"") {
      if (inSpan) Refuse("nested span");
      i += 13;
      current = SpanFormat(Until(body, i, "\">"));
      inSpan = true;
    } else if (body.substr(i, 7) == "</span>") {
      if (!inSpan) Refuse("</span> outside a span");
      i += 7;
      current = plain;
      inSpan = false;
    } else if (c == '<' || c == '>' || c == '"') {
      Refuse(std::string("unescaped ") + c);
    } else if (c == '\n') {
      if (inSpan) Refuse("span across a line's end");
      out.Lines.push_back(std::move(line));
      out.Formats.push_back(std::move(formats));
      line.clear();
      formats.clear();
      ++i;
    } else {
      char byte = c;
      if (c == '&') {
        ++i;
        byte = EntityByte(Until(body, i, ";"));
      } else {
        if (static_cast<unsigned char>(c) >= 0x7F || (static_cast<unsigned char>(c) < 0x20 && c != '\t')) {
          Refuse("byte " + std::to_string(static_cast<unsigned char>(c)));
        }
        ++i;
      }
      line += byte;
      formats.push_back(current);
    }
  }
  if (!line.empty() || inSpan) Refuse("text after the last line");
  return out;
}
