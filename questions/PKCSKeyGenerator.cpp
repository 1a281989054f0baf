/*
 * Stretches the pass phrase and salt by repeated MD5 and cuts the result into a key and an IV.
 * Generate stores both in the object, and Encryptor and Decryptor then build their transforms from
 * these stored values, so a later Generate changes what they return.
 */
#include "questions/PKCSKeyGenerator.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "questions/CryptoLibrary.h"

namespace {

std::vector<unsigned char> md5(const std::vector<unsigned char>& data) {
  std::vector<unsigned char> digest(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  const CryptoLibrary::Functions& evp = CryptoLibrary::evp();
  if (evp.Digest(data.data(), data.size(), digest.data(), &length, evp.md5(), nullptr) != 1) {
    throw std::runtime_error("MD5 is not available");
  }
  digest.resize(length);
  return digest;
}

}  // namespace

PKCSKeyGenerator::PKCSKeyGenerator() = default;

PKCSKeyGenerator::PKCSKeyGenerator(const std::string& keystring, const std::vector<unsigned char>& salt,
                                   int iterationsMd5, int segments) {
  Generate(keystring, salt, iterationsMd5, segments);
}

DesTransform PKCSKeyGenerator::Generate(const std::string& keystring, const std::vector<unsigned char>& salt,
                                        int iterationsMd5, int segments) {
  if (iterationsMd5 < 1) throw std::invalid_argument("The MD5 iteration count must be at least 1");
  if (segments < 1) throw std::invalid_argument("At least one segment must be derived");
  std::vector<unsigned char> data(keystring.begin(), keystring.end());
  data.insert(data.end(), salt.begin(), salt.end());
  std::vector<unsigned char> out;
  std::vector<unsigned char> previous;
  for (int segment = 0; segment < segments; ++segment) {
    // The first segment hashes phrase and salt alone, as previous is still empty; later ones put
    // the preceding segment's digest in front.
    std::vector<unsigned char> hash = previous;
    hash.insert(hash.end(), data.begin(), data.end());
    for (int round = 0; round < iterationsMd5; ++round) hash = md5(hash);
    out.insert(out.end(), hash.begin(), hash.end());
    previous = hash;
  }
  // One 16-byte MD5 digest fills both: bytes 0 to 7 are the key, 8 to 15 the IV.
  std::copy_n(out.begin(), key.size(), key.begin());
  std::copy_n(out.begin() + static_cast<std::ptrdiff_t>(key.size()), iv.size(), iv.begin());
  return Encryptor();
}
