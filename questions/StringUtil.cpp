/*
 * Supplies the question code with random order, field splitting and a cipher round trip.
 * Decryption goes from Base64 to bytes to clear text and encryption takes the opposite way. Both
 * build their key generator from the current PackSettings and the same two constants, so a change
 * to one side alone makes stored values unreadable. The shuffle draws from the one generator that
 * rnd holds for the process.
 */
#include "questions/StringUtil.h"

#include <chrono>
#include <utility>

#include "platform/device/Application.h"
#include "questions/Base64.h"
#include "questions/PKCSKeyGenerator.h"
#include "questions/PackSettings.h"
#include "toolkit/Utf8.h"

std::mt19937& StringUtil::rnd() {
  // The lambda runs once, at the first call. A configured seed therefore has to be in place before
  // that call, and later changes to it have no effect.
  static std::mt19937 generator = [] {
    const auto& seed = engine::Application::config().seed;
    if (seed) return std::mt19937(*seed);
    return std::mt19937(static_cast<std::mt19937::result_type>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
  }();
  return generator;
}

void StringUtil::shuffleList(std::vector<std::string>& answers) {
  // With no elements, size() - 1 would wrap round to the largest std::size_t and the draw would
  // index outside the list.
  if (answers.empty()) return;
  std::uniform_int_distribution<std::size_t> any(0, answers.size() - 1);
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const std::size_t j = any(rnd());
    std::swap(answers[i], answers[j]);
  }
}

std::string StringUtil::firtsCapital(const std::string& s) { return Utf8::capitalizeFirst(s); }

std::string StringUtil::userNou() { return PackSettings::current().passphrase; }

std::vector<unsigned char> StringUtil::salt() { return PackSettings::current().salt; }

std::string StringUtil::DecryptUsernamePassword(const std::string& cipherText) {
  if (cipherText.empty()) return cipherText;
  const PackSettings& settings = PackSettings::current();
  // The generator is built anew for this call, so changed settings apply from the next value on.
  PKCSKeyGenerator generator(settings.passphrase, settings.salt, iterationsMd5, segments);
  const std::vector<unsigned char> cipherBytes = Base64::decode(cipherText);
  const std::vector<unsigned char> clear = generator.Decryptor().TransformFinalBlock(cipherBytes);
  // The decrypted bytes pass through Utf8::sanitize before callers get them as text; the
  // encrypting side takes its bytes as they are.
  return Utf8::sanitize(std::string_view(reinterpret_cast<const char*>(clear.data()), clear.size()));
}

std::string StringUtil::EncryptUsernamePassword(const std::string& clearText) {
  if (clearText.empty()) return clearText;
  const PackSettings& settings = PackSettings::current();
  PKCSKeyGenerator generator(settings.passphrase, settings.salt, iterationsMd5, segments);
  const std::vector<unsigned char> clear(clearText.begin(), clearText.end());
  return Base64::encode(generator.Encryptor().TransformFinalBlock(clear));
}

std::string StringUtil::trim(const std::string& text) { return Utf8::trim(text); }

// Returns one field more than there are separators: "a;;b" gives "a", "" and "b", "a;" gives "a"
// and "", and an empty text gives one empty field.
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
