/*
 * Checks that the libcrypto functions loaded by CryptoLibrary work, by hashing "abc" through them
 * and comparing the digest, printed as hex digits, with the published value.
 */
#include "questions/CryptoLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CryptoLibraryTest, TheLoadedFunctionsAreLibcryptosOwn) {
  const CryptoLibrary::Functions& evp = CryptoLibrary::evp();
  EXPECT_EQ(&CryptoLibrary::evp(), &evp) << "loaded once, then kept";
  // MD5("abc") from RFC 1321's test suite.
  const std::string text = "abc";
  std::vector<unsigned char> digest(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  ASSERT_EQ(evp.Digest(text.data(), text.size(), digest.data(), &length, evp.md5(), nullptr), 1);
  ASSERT_EQ(length, 16u);
  static const char* hex = "0123456789abcdef";
  std::string printed;
  for (unsigned int i = 0; i < length; ++i) {
    // The high four bits come first: 0x90 gives 9 from the shift and 0 from the mask.
    printed += hex[digest[i] >> 4];
    printed += hex[digest[i] & 15];
  }
  EXPECT_EQ(printed, "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
