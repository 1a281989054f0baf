// The question-text decryption of any stored value: it fails with an exception or gives valid
// UTF-8; a clear text enciphered by the pack builder's code comes back as it went in.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "questions/StringUtil.h"
#include "tests/fuzz/FuzzSupport.h"
#include "toolkit/Utf8.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(fuzz::text(data, size));
  try {
    const std::string clear = StringUtil::DecryptUsernamePassword(input);
    fuzz::require(Utf8::isValid(clear), "a decrypted text is valid UTF-8");
  } catch (const std::exception&) {
  }
  const std::string stored = StringUtil::EncryptUsernamePassword(input);
  fuzz::require(StringUtil::DecryptUsernamePassword(stored) == Utf8::sanitize(input), "a round trip keeps the text");
  return 0;
}
