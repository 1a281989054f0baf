#pragma once

#include <random>
#include <string>
#include <vector>

/// Text and list helpers of the question flow: the answer shuffle, the first capital, the
/// decryption of enciphered question texts, and the process-wide random generator.
class StringUtil {
 public:
  static constexpr int iterationsMd5 = 20;
  static constexpr int segments = 1;

  /// The process's generator: created at first use, seeded from the clock unless the
  /// application's configuration fixes a seed.
  static std::mt19937& rnd();

  /// Shuffles in place: each index in turn swaps with an index drawn from the whole list.
  static void shuffleList(std::vector<std::string>& answers);
  /// `s` with its first code point in upper case (Latin, Greek and Cyrillic letters).
  static std::string firtsCapital(const std::string& s);

  /// The clear text of one enciphered value (Base64 of DES-CBC); empty stays empty. Throws
  /// std::exception when the text is not Base64 or does not decrypt.
  static std::string DecryptUsernamePassword(const std::string& cipherText);
  /// The enciphered value of a clear text, as stored in the packs; empty stays empty.
  static std::string EncryptUsernamePassword(const std::string& clearText);
  /// The pass phrase and salt of the packs (from the packaged settings).
  static std::string userNou();
  static std::vector<unsigned char> salt();

  /// `text` without white space (ASCII and Unicode spaces) at both ends.
  static std::string trim(const std::string& text);
  /// Splits at every `separator`; empty fields count.
  static std::vector<std::string> split(const std::string& text, char separator);
};
