#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// UTF-8 checks and conversions used by the question texts.
class Utf8Codec {
 public:
  /// Reads the code point at `pos`: its length in bytes and value, or for an ill-formed
  /// sequence length of its longest well-formed start (at least 1) and `valid` false.
  struct CodePoint {
    char32_t value = 0;
    std::size_t length = 0;
    bool valid = false;
  };
  static CodePoint decode(std::string_view text, std::size_t pos);
  static std::string encode(char32_t value);
  /// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
  static bool isValid(std::string_view text);
  /// `bytes` as UTF-8 text, every ill-formed sequence replaced by U+FFFD.
  static std::string sanitize(std::string_view bytes);
};
