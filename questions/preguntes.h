#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

/// One quiz question as stored in the table `preguntes`: the question and right answer
/// enciphered, the three wrong answers in clear, and the shuffled question string built
/// from them.
class preguntes {
 public:
  std::string tema;
  int dificultat = 0;
  std::string pregunta;
  std::string solucio;
  std::string resposta1;
  std::string resposta2;
  std::string resposta3;
  int tematrivial = 0;
  int mida = 0;
  std::string shufledQuestion;

  /// The longest text, in bytes, of a question or an answer that the game shows.
  static constexpr std::size_t kMaxTextBytes = 2048;

  /// Fills `shufledQuestion` with "difficulty;question;a0;a1;a2;a3;position" in a new random
  /// order. Throws when the question or the right answer cannot be decrypted, or when the row
  /// is unfit to show (see `problemOf`); `shufledQuestion` is then unchanged.
  void shufleQuestion();
  /// Why a clear question and its four answers (right answer first, all trimmed) cannot be
  /// shown: an empty question or answer, a ";" (the shuffled string's separator), two equal
  /// answers, or a text longer than kMaxTextBytes. Nothing when they can.
  static std::optional<std::string> problemOf(const std::string& question, const std::vector<std::string>& answers);
  /// "difficulty;question;right answer;wrong1;wrong2;wrong3" with the two texts decrypted.
  std::string ToString() const;
  /// The clear text of one enciphered field.
  static std::string getDecode(const std::string& txt);
};
