/*
 * Steps through text that must follow a fixed form, the caller holding the position, and turns
 * entities and colours back into values. A mismatch ends in an exception, and the position moves
 * on a match alone, so from a valid start it stays within the text.
 */
#include "MarkupScan.h"

#include <stdexcept>

#include "ktio/cp1252.h"

void Refuse(const std::string& what) { throw std::runtime_error("refused: " + what); }

std::string_view Until(std::string_view text, std::size_t& pos, std::string_view end) {
  const std::size_t at = text.find(end, pos);
  if (at == std::string_view::npos) Refuse("no " + std::string(end));
  const std::string_view piece = text.substr(pos, at - pos);
  pos = at + end.size();
  return piece;
}

void Expect(std::string_view text, std::size_t& pos, std::string_view expected) {
  if (text.substr(pos, expected.size()) != expected) Refuse("expected " + std::string(expected));
  pos += expected.size();
}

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
  // Control pictures mirror the control codes: 0x2401 gives byte 1, and DEL has its own picture at
  // 0x2421.
  if (u >= 0x2400 && u < 0x2420) return static_cast<char>(u - 0x2400);
  if (u == 0x2421) return '\x7f';
  // 8364, the euro sign, gives 0x80; a number that stands for an ASCII character is refused.
  if (const auto byte = UnicodeToCp1252(u); byte && *byte >= 0x80) return static_cast<char>(*byte);
  Refuse("character " + std::to_string(u));
}

TRgb HexColour(std::string_view hex) {
  if (hex.size() != 7 || hex[0] != '#' || hex.find_first_not_of("0123456789abcdef", 1) != std::string_view::npos) {
    Refuse("colour " + std::string(hex));
  }
  const auto channel = [&](std::size_t i) {
    return static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  };
  // Offsets 1, 3 and 5 skip the #: "#1a2b3c" gives 0x1a, 0x2b and 0x3c.
  return {channel(1), channel(3), channel(5)};
}
