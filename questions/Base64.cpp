/*
 * Converts between bytes and Base64 text through the block functions of the lazily loaded cipher
 * library. Decoding checks the whole text first, then trims the bytes that stand for padding.
 */
#include "questions/Base64.h"

#include <stdexcept>

#include "questions/CryptoLibrary.h"

namespace {

bool isAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::string Base64::encode(const std::vector<unsigned char>& bytes) {
  if (bytes.empty()) return "";
  // Four characters for every started group of three bytes, plus one for the terminating zero that
  // EncodeBlock writes: 4 bytes need 4 * 2 + 1 = 9, and the resize below keeps 8.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int written = CryptoLibrary::evp().EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                                       static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(written));
  return out;
}

bool Base64::isWellFormed(std::string_view text) {
  if (text.size() % 4 != 0) return false;
  // Counting stops at two, so a third "=" is left to the alphabet check, which rejects it.
  std::size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  for (std::size_t i = 0; i + padding < text.size(); ++i) {
    if (!isAlphabet(text[i])) return false;
  }
  return true;
}

std::vector<unsigned char> Base64::decode(std::string_view text) {
  if (!isWellFormed(text)) throw std::invalid_argument("The text is not Base64");
  if (text.empty()) return {};
  std::vector<unsigned char> out(text.size() / 4 * 3);
  const int written = CryptoLibrary::evp().DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                                       static_cast<int>(text.size()));
  if (written < 0) throw std::invalid_argument("The text is not Base64");
  std::size_t length = static_cast<std::size_t>(written);
  // The library counts the padding as zero bytes.
  if (text.back() == '=') --length;
  // "TQ==" decodes to 3 bytes, and the two trims leave 1.
  if (text.size() >= 2 && text[text.size() - 2] == '=') --length;
  out.resize(length);
  return out;
}
