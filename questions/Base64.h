#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Standard Base64 (RFC 4648 alphabet, "=" padding) on OpenSSL's codec.
class Base64 {
 public:
  static std::string encode(const std::vector<unsigned char>& bytes);
  /// True when `text` is whole Base64: a length that is a multiple of 4, only the alphabet,
  /// and at most two "=" and only at the end.
  static bool isWellFormed(std::string_view text);
  /// The bytes of `text`; throws std::invalid_argument when it is not well-formed Base64.
  static std::vector<unsigned char> decode(std::string_view text);
};
