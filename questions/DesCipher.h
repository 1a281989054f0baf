#pragma once

#include "questions/DesTransform.h"

/// The single-DES cipher with its standard settings: 64-bit key, 64-bit block, CBC mode,
/// PKCS #7 padding. Makes transforms for a key and IV.
class DesCipher {
 public:
  static constexpr int KeySize = 64;
  static constexpr int BlockSize = 64;
  static constexpr const char* Mode = "CBC";
  static constexpr const char* Padding = "PKCS7";

  DesTransform CreateEncryptor(const DesTransform::Block& key, const DesTransform::Block& iv) const;
  DesTransform CreateDecryptor(const DesTransform::Block& key, const DesTransform::Block& iv) const;
};
