// Base64 decoding of any text: it is refused exactly when it is not whole Base64, and what it
// decodes to encodes and decodes back to itself.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "questions/Base64.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto input = fuzz::text(data, size);
  bool decoded = false;
  std::vector<unsigned char> bytes;
  try {
    bytes = Base64::decode(input);
    decoded = true;
  } catch (const std::exception&) {
  }
  fuzz::require(decoded == Base64::isWellFormed(input), "decode refuses exactly what is not well-formed");
  if (decoded) {
    fuzz::require(bytes.size() <= input.size() / 4 * 3, "decoded bytes fit the text");
    fuzz::require(Base64::decode(Base64::encode(bytes)) == bytes, "decoded bytes survive a round trip");
  }
  const std::vector<unsigned char> raw(data, data + size);
  const std::string encoded = Base64::encode(raw);
  fuzz::require(Base64::isWellFormed(encoded) && Base64::decode(encoded) == raw, "any bytes survive a round trip");
  return 0;
}
