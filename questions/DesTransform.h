#pragma once

#include <array>
#include <vector>

/// One single-DES CBC transform with PKCS #7 padding and a fixed key and IV, run on
/// OpenSSL's libcrypto (three-key DES with the key repeated, which is single DES).
class DesTransform {
 public:
  enum class Direction { Encrypt, Decrypt };
  using Block = std::array<unsigned char, 8>;

  DesTransform(Direction direction, const Block& key, const Block& iv);

  /// Transforms all of `input` in one final step: pads when encrypting, checks and removes
  /// the padding when decrypting. Throws std::runtime_error when the input cannot be
  /// decrypted (a length that is not a multiple of 8 or bad padding).
  std::vector<unsigned char> TransformFinalBlock(const std::vector<unsigned char>& input) const;

  Direction direction() const { return direction_; }

 private:
  Direction direction_;
  Block key_;
  Block iv_;
};
