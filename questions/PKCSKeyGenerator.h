#pragma once

#include <string>
#include <vector>

#include "questions/DesCipher.h"

/// Derives a DES key and IV from a pass phrase and salt by iterated MD5 (PBKDF1 of
/// PKCS #5 when one segment is derived) and makes DES transforms with them.
class PKCSKeyGenerator {
 public:
  /// Zero key and IV; derives nothing.
  PKCSKeyGenerator();
  /// Derives the key and IV at once (see Generate).
  PKCSKeyGenerator(const std::string& keystring, const std::vector<unsigned char>& salt, int iterationsMd5,
                   int segments);

  /// Derives `key` and `iv` and returns the encryptor. Throws std::invalid_argument when
  /// `iterationsMd5` or `segments` is below 1.
  DesTransform Generate(const std::string& keystring, const std::vector<unsigned char>& salt, int iterationsMd5,
                        int segments);

  const DesTransform::Block& Key() const { return key; }
  const DesTransform::Block& IV() const { return iv; }
  DesTransform Encryptor() const { return des.CreateEncryptor(key, iv); }
  DesTransform Decryptor() const { return des.CreateDecryptor(key, iv); }

 private:
  DesTransform::Block key{};
  DesTransform::Block iv{};
  DesCipher des;
};
