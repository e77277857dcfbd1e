/*
 * Walks the page from front to back with one position: the fixed head and the style of the pre tag
 * are matched literally, then the body is split into bytes, each stored beside the format in
 * force. A span's style becomes that format and its closing tag brings back the plain one, so
 * Lines and Formats grow in step. The scanning helpers move the position and throw on a mismatch,
 * so a page taken in part gives no result.
 */
#include "HtmlReader.h"

#include <stdexcept>

#include "MarkupScan.h"
#include "ktRE/HtmlWriter.h"

namespace {

TShownFormat SpanFormat(std::string_view style) {
  TShownFormat f;
  while (!style.empty()) {
    const std::size_t end = style.find(';');
    if (end == std::string_view::npos) Refuse("style not closed by ;");
    const std::string_view item = style.substr(0, end);
    style.remove_prefix(end + 1);
    if (item.starts_with("color:")) {
      f.Color = HexColour(item.substr(6));
    } else if (item.starts_with("background-color:")) {
      f.BackColor = HexColour(item.substr(17));
    } else if (item == "font-weight:bold") {
      f.Style |= kREBold;
    } else if (item == "font-style:italic") {
      f.Style |= kREItalic;
    } else if (item == "text-decoration:underline") {
      f.Style |= kREUnderline;
    } else if (item == "text-decoration:line-through") {
      f.Style |= kREStrikeOut;
    } else if (item == "text-decoration:underline line-through") {
      // In CSS a second text-decoration replaces the first, so both lines have to stand in one
      // declaration.
      f.Style |= kREUnderline | kREStrikeOut;
    } else {
      Refuse("style " + std::string(item));
    }
  }
  if (f == TShownFormat{}) Refuse("span without a format");
  return f;
}

}  // namespace

THtmlContent ReadHtmlStrict(std::string_view html) {
  THtmlContent out;
  std::size_t pos = 0;
  Expect(html, pos, "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>");
  out.Title = Until(html, pos, "</title>\n</head>\n<body>\n");
  Expect(html, pos, "<pre style=\"font-family:'Courier New',monospace;font-size:");
  out.FontPixels = std::stoi(std::string(Until(html, pos, "px;tab-size:")));
  out.TabSize = std::stoi(std::string(Until(html, pos, ";")));
  // The tab size must be the same in both properties: after tab-size:8 just -moz-tab-size:8 is
  // taken.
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
        // Raw bytes from 0x7F on and controls other than tab have to come as entities, so one
        // stored char is one byte of the code page and not part of a UTF-8 sequence.
        if (static_cast<unsigned char>(c) >= 0x7F || (static_cast<unsigned char>(c) < 0x20 && c != '\t')) {
          Refuse("byte " + std::to_string(static_cast<unsigned char>(c)));
        }
        ++i;
      }
      line += byte;
      formats.push_back(current);
    }
  }
  // A newline empties the line, so anything left here had none after it.
  if (!line.empty() || inSpan) Refuse("text after the last line");
  return out;
}
