/*
 * Turns UTF-8 bytes into code points and back. The validity check and the repair both walk a text
 * with decode and advance by the length it reports, so they agree on what is well-formed. That
 * walk ends because decode reports at least 1 for a position inside the text.
 */
#include "questions/Utf8Codec.h"

Utf8Codec::CodePoint Utf8Codec::decode(std::string_view text, std::size_t pos) {
  CodePoint point;
  // Past the end the length stays 0, so a loop has to test the position before it advances by the
  // result.
  if (pos >= text.size()) return point;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  const unsigned char lead = byte(0);
  point.length = 1;
  if (lead < 0x80) {
    point.value = lead;
    point.valid = true;
    return point;
  }
  std::size_t need = 0;
  // Bounds for the second byte, narrowed below for four lead bytes. After E0 it starts at A0, as
  // E0 80..9F would be overlong; after ED it stops at 9F, short of the surrogates at U+D800. After
  // F0 it starts at 90 (U+10000), and after F4 it stops at 8F (U+10FFFF).
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  char32_t value = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    // A stray continuation byte, C0, C1 and F5 to FF cannot start a sequence and count as one bad
    // byte.
    return point;
  }
  for (std::size_t i = 1; i <= need; ++i) {
    if (pos + i >= text.size()) return point;
    const unsigned char next = byte(i);
    const unsigned char from = i == 1 ? low : 0x80;
    const unsigned char to = i == 1 ? high : 0xBF;
    if (next < from || next > to) return point;
    // Six bits join per byte: E2 82 AC starts with 2, becomes 0x82, then 0x20AC.
    value = (value << 6) | (next & 0x3F);
    // Length grows with the accepted bytes, so E2 82 followed by 41 is one bad unit of length 2
    // and the 41 is read afresh.
    point.length = i + 1;
  }
  point.value = value;
  point.valid = true;
  return point;
}

// The size of the value picks one to four bytes: U+20AC lies below 0x10000 and gives E2 82 AC.
std::string Utf8Codec::encode(char32_t value) {
  std::string out;
  if (value < 0x80) {
    out += static_cast<char>(value);
  } else if (value < 0x800) {
    out += static_cast<char>(0xC0 | (value >> 6));
    out += static_cast<char>(0x80 | (value & 0x3F));
  } else if (value < 0x10000) {
    out += static_cast<char>(0xE0 | (value >> 12));
    out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (value & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (value >> 18));
    out += static_cast<char>(0x80 | ((value >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (value & 0x3F));
  }
  return out;
}

bool Utf8Codec::isValid(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const CodePoint point = decode(text, pos);
    if (!point.valid) return false;
    pos += point.length;
  }
  return true;
}

std::string Utf8Codec::sanitize(std::string_view bytes) {
  std::string out;
  // A first estimate: a single bad byte becomes three, so the result can outgrow it.
  out.reserve(bytes.size());
  for (std::size_t pos = 0; pos < bytes.size();) {
    const CodePoint point = decode(bytes, pos);
    if (point.valid) {
      out.append(bytes.substr(pos, point.length));
    } else {
      out += "\xEF\xBF\xBD";
    }
    pos += point.length;
  }
  return out;
}
