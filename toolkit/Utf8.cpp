/*
 * Handles text by two routes. Sanitising and upper-casing convert it to an ICU string and back, so
 * ill-formed bytes come out as U+FFFD. Trimming, validating and capitalising walk the bytes with
 * ICU macros that report an ill-formed sequence as a negative code point, and they never alter
 * such bytes. Replacement compares plain bytes.
 */
#include "toolkit/Utf8.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace {

icu::UnicodeString decode(std::string_view bytes) {
  // fromUTF8 substitutes U+FFFD for each maximal ill-formed subsequence.
  return icu::UnicodeString::fromUTF8(icu::StringPiece(bytes.data(), static_cast<int32_t>(bytes.size())));
}

std::string encode(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

}  // namespace

std::string Utf8::sanitize(std::string_view bytes) { return encode(decode(bytes)); }

std::string Utf8::toUpper(std::string_view text) {
  icu::UnicodeString unicode = decode(text);
  // The root locale keeps the result independent of the device language; Turkish rules would turn
  // "i" into a dotted capital.
  unicode.toUpper(icu::Locale::getRoot());
  return encode(unicode);
}

std::string Utf8::trim(std::string_view text) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  int32_t begin = 0;
  while (begin < length) {
    int32_t next = begin;
    UChar32 c = 0;
    U8_NEXT(s, next, length, c);
    // An ill-formed sequence counts as content, so trimming stops there and keeps it.
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    begin = next;
  }
  int32_t end = length;
  while (end > begin) {
    int32_t previous = end;
    UChar32 c = 0;
    // Steps back one whole code point, never past begin, so the cut cannot split a character.
    U8_PREV(s, begin, previous, c);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    end = previous;
  }
  return std::string(text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)));
}

bool Utf8::isBlank(std::string_view text) { return trim(text).empty(); }

bool Utf8::isValid(std::string_view text) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c = 0;
    U8_NEXT(s, i, length, c);
    if (c < 0) return false;
  }
  return true;
}

std::string Utf8::capitalizeFirst(std::string_view text) {
  if (text.empty()) return "";
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  int32_t next = 0;
  UChar32 first = 0;
  U8_NEXT(s, next, length, first);
  if (first < 0) return std::string(text);
  // This mapping is one code point to one, so "ß" stays as it is, while toUpper gives "SS".
  UChar32 upper = u_toupper(first);
  if (upper == first) return std::string(text);
  std::string out;
  icu::UnicodeString(upper).toUTF8String(out);
  // next is the byte length of the first character: for "élan" it is 2, and "lan" follows the
  // capital.
  out.append(text.substr(static_cast<std::size_t>(next)));
  return out;
}

std::string Utf8::replaceAll(std::string_view text, std::string_view from, std::string_view to) {
  // An empty pattern would match without advancing start, and the loop would never end.
  if (from.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  for (std::size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
    out.append(text.substr(start, at - start));
    out.append(to);
    // Searching resumes after the match in the source, so inserted text is not searched: "aaa"
    // with "aa" to "b" gives "ba".
    start = at + from.size();
  }
  out.append(text.substr(start));
  return out;
}
