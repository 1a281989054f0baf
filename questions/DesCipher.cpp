/*
 * Builds a new DES transform on each call from the given key and IV; only the direction differs.
 */
#include "questions/DesCipher.h"

DesTransform DesCipher::CreateEncryptor(const DesTransform::Block& key, const DesTransform::Block& iv) const {
  return DesTransform(DesTransform::Direction::Encrypt, key, iv);
}

DesTransform DesCipher::CreateDecryptor(const DesTransform::Block& key, const DesTransform::Block& iv) const {
  return DesTransform(DesTransform::Direction::Decrypt, key, iv);
}
