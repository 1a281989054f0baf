/*
 * Runs a whole message through the cipher in one call. Each call builds its own context from the
 * stored key and IV, so no chaining state is left behind and one object can transform several
 * messages. The EVP functions are reached through the table from CryptoLibrary::evp().
 */
#include "questions/DesTransform.h"

#include <memory>
#include <stdexcept>

#include "questions/CryptoLibrary.h"

DesTransform::DesTransform(Direction direction, const Block& key, const Block& iv)
    : direction_(direction), key_(key), iv_(iv) {}

std::vector<unsigned char> DesTransform::TransformFinalBlock(const std::vector<unsigned char>& input) const {
  const bool encrypt = direction_ == Direction::Encrypt;
  if (!encrypt && input.size() % 8 != 0) {
    throw std::runtime_error("The cipher text is not a whole number of DES blocks");
  }
  const CryptoLibrary::Functions& evp = CryptoLibrary::evp();
  std::unique_ptr<EVP_CIPHER_CTX, decltype(evp.CIPHER_CTX_free)> context(evp.CIPHER_CTX_new(), evp.CIPHER_CTX_free);
  if (!context) throw std::runtime_error("Cannot create a cipher context");
  // Three-key DES with K1 = K2 = K3 computes E(K, D(K, E(K, x))) = E(K, x): single DES.
  std::array<unsigned char, 24> tripleKey{};
  // The index wraps after 8 bytes, so tripleKey bytes 0, 8 and 16 are all key_[0].
  for (std::size_t i = 0; i < tripleKey.size(); ++i) tripleKey[i] = key_[i % key_.size()];
  if (evp.CipherInit_ex(context.get(), evp.des_ede3_cbc(), nullptr, tripleKey.data(), iv_.data(), encrypt ? 1 : 0) !=
      1) {
    throw std::runtime_error("Cannot set up the DES cipher");
  }
  // Padding adds 1 to 8 bytes: 13 bytes of input become 16, and 16 become 24, which the spare
  // block holds.
  std::vector<unsigned char> output(input.size() + 8);
  int written = 0;
  if (evp.CipherUpdate(context.get(), output.data(), &written, input.data(), static_cast<int>(input.size())) != 1) {
    throw std::runtime_error("DES transform failed");
  }
  int last = 0;
  if (evp.CipherFinal_ex(context.get(), output.data() + written, &last) != 1) {
    throw std::runtime_error(encrypt ? "DES transform failed" : "Bad padding after decryption");
  }
  output.resize(static_cast<std::size_t>(written + last));
  return output;
}
