#include "questions/StringUtil.h"

#include <chrono>
#include <utility>

#include "platform/Application.h"
#include "questions/Base64.h"
#include "questions/PKCSKeyGenerator.h"
#include "questions/PackSettings.h"
#include "questions/Utf8Codec.h"

namespace {

bool isSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

/// Ranges of alternating upper/lower pairs: an upper-case letter at `first` parity, its
/// lower-case letter right after it.
struct PairRange {
  char32_t first;
  char32_t last;
};
constexpr PairRange kPairs[] = {
    {0x0100, 0x012F}, {0x0132, 0x0137}, {0x0139, 0x0148}, {0x014A, 0x0177}, {0x0179, 0x017E},
    {0x03D8, 0x03EF}, {0x0460, 0x0481}, {0x048A, 0x04BF}, {0x04C1, 0x04CE}, {0x04D0, 0x052F},
};

}  // namespace

std::mt19937& StringUtil::rnd() {
  static std::mt19937 generator = [] {
    const auto& seed = engine::Application::config().seed;
    if (seed) return std::mt19937(*seed);
    return std::mt19937(static_cast<std::mt19937::result_type>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
  }();
  return generator;
}

void StringUtil::shuffleList(std::vector<std::string>& answers) {
  if (answers.empty()) return;
  std::uniform_int_distribution<std::size_t> any(0, answers.size() - 1);
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const std::size_t j = any(rnd());
    std::swap(answers[i], answers[j]);
  }
}

char32_t StringUtil::toUpper(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  if (c < 0x80) return c;
  // Latin-1 supplement.
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
  if (c == 0xFF) return 0x178;
  if (c == 0xB5) return 0x39C;
  // Latin Extended-A.
  if (c == 0x131) return 'I';
  if (c == 0x17F) return 'S';
  for (const auto& range : kPairs) {
    if (c >= range.first && c <= range.last) {
      const bool isLower = ((c - range.first) % 2) == 1;
      return isLower ? c - 1 : c;
    }
  }
  // Greek.
  if (c == 0x3AC) return 0x386;
  if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
  if (c == 0x3C2) return 0x3A3;
  if (c >= 0x3B1 && c <= 0x3CB) return c - 0x20;
  if (c == 0x3CC) return 0x38C;
  if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
  // Cyrillic.
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  if (c == 0x4CF) return 0x4C0;
  return c;
}

std::string StringUtil::firtsCapital(const std::string& s) {
  if (s.empty()) return "";
  const Utf8Codec::CodePoint first = Utf8Codec::decode(s, 0);
  if (!first.valid) return s;
  const char32_t upper = toUpper(first.value);
  if (upper == first.value) return s;
  return Utf8Codec::encode(upper) + s.substr(first.length);
}

std::string StringUtil::userNou() { return PackSettings::current().passphrase; }

std::vector<unsigned char> StringUtil::salt() { return PackSettings::current().salt; }

std::string StringUtil::DecryptUsernamePassword(const std::string& cipherText) {
  if (cipherText.empty()) return cipherText;
  const PackSettings& settings = PackSettings::current();
  PKCSKeyGenerator generator(settings.passphrase, settings.salt, iterationsMd5, segments);
  const std::vector<unsigned char> cipherBytes = Base64::decode(cipherText);
  const std::vector<unsigned char> clear = generator.Decryptor().TransformFinalBlock(cipherBytes);
  return Utf8Codec::sanitize(std::string_view(reinterpret_cast<const char*>(clear.data()), clear.size()));
}

std::string StringUtil::EncryptUsernamePassword(const std::string& clearText) {
  if (clearText.empty()) return clearText;
  const PackSettings& settings = PackSettings::current();
  PKCSKeyGenerator generator(settings.passphrase, settings.salt, iterationsMd5, segments);
  const std::vector<unsigned char> clear(clearText.begin(), clearText.end());
  return Base64::encode(generator.Encryptor().TransformFinalBlock(clear));
}

std::string StringUtil::trim(const std::string& text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const Utf8Codec::CodePoint point = Utf8Codec::decode(text, begin);
    if (!point.valid || !isSpace(point.value)) break;
    begin += point.length;
  }
  std::size_t end = begin;
  for (std::size_t pos = begin; pos < text.size();) {
    const Utf8Codec::CodePoint point = Utf8Codec::decode(text, pos);
    pos += point.length;
    if (!point.valid || !isSpace(point.value)) end = pos;
  }
  return text.substr(begin, end - begin);
}

std::vector<std::string> StringUtil::split(const std::string& text, char separator) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const auto at = text.find(separator, start);
    if (at == std::string::npos) {
      fields.push_back(text.substr(start));
      return fields;
    }
    fields.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}
