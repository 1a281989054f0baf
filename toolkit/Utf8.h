#pragma once

#include <string>
#include <string_view>

/// Unicode helpers for the game's texts, which are UTF-8 throughout.
class Utf8 {
 public:
  /// The text with every ill-formed byte sequence replaced by U+FFFD.
  static std::string sanitize(std::string_view bytes);
  /// The text in upper case by the Unicode case mapping (accented Latin, Cyrillic, ...).
  static std::string toUpper(std::string_view text);
  /// The text without Unicode white space at both ends.
  static std::string trim(std::string_view text);
  /// True when the text is empty or white space only.
  static bool isBlank(std::string_view text);
  /// True when the text is well-formed UTF-8 (no overlong forms, surrogates or values past
  /// U+10FFFF).
  static bool isValid(std::string_view text);
  /// The text with its first character (a code point) in upper case and the rest as it is.
  static std::string capitalizeFirst(std::string_view text);
  /// The text with every occurrence of `from` (not empty) replaced by `to`, left to right.
  static std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);
};
