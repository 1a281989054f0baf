/*
 * Turns a stored question row into the semicolon-separated string of a shuffled round. The
 * question and the right answer are stored enciphered and are decrypted on the way, while the
 * three wrong answers are plain. shufleQuestion has problemOf vet the decrypted texts before it
 * shuffles and builds the string, so a refused row leaves the earlier shufledQuestion untouched.
 */
#include "questions/preguntes.h"

#include <stdexcept>
#include <vector>

#include "questions/StringUtil.h"
#include "toolkit/Logs.h"

std::string preguntes::getDecode(const std::string& txt) { return StringUtil::DecryptUsernamePassword(txt); }

std::string preguntes::ToString() const {
  // Trimming comes before decoding, so white space around the stored value does not reach the
  // Base64 decoder.
  return std::to_string(dificultat) + ";" + getDecode(StringUtil::trim(pregunta)) + ";" +
         getDecode(StringUtil::trim(solucio)) + ";" + resposta1 + ";" + resposta2 + ";" + resposta3;
}

// Returns the first problem found, or nothing when the row is fit. The right answer must come
// first in the list, as index 0 is named so in the message, and the limits count bytes, not
// characters. Answers should arrive trimmed, because one made of blanks is not empty here.
std::optional<std::string> preguntes::problemOf(const std::string& question, const std::vector<std::string>& answers) {
  if (StringUtil::trim(question).empty()) return "the question is empty";
  if (question.size() > kMaxTextBytes) return "the question is longer than " + std::to_string(kMaxTextBytes) + " bytes";
  if (question.find(';') != std::string::npos) return "the question holds \";\"";
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const std::string which = i == 0 ? "the right answer" : "wrong answer " + std::to_string(i);
    if (answers[i].empty()) return which + " is empty";
    if (answers[i].size() > kMaxTextBytes) return which + " is longer than " + std::to_string(kMaxTextBytes) + " bytes";
    if (answers[i].find(';') != std::string::npos) return which + " holds \";\"";
    // Compares with the earlier answers byte by byte, so "Roma" and "roma" count as different.
    for (std::size_t j = 0; j < i; ++j) {
      if (answers[j] == answers[i]) return "two answers are the same (\"" + answers[i] + "\")";
    }
  }
  return std::nullopt;
}

void preguntes::shufleQuestion() {
  const std::string question = getDecode(StringUtil::trim(pregunta));
  const std::string right = getDecode(StringUtil::trim(solucio));
  std::vector<std::string> answers = {StringUtil::trim(right), StringUtil::trim(resposta1),
                                      StringUtil::trim(resposta2), StringUtil::trim(resposta3)};
  // The shuffled string has no escaping, so a row that would shift its fields, or show an
  // empty or doubled wire, is refused like one that does not decrypt.
  if (auto problem = problemOf(question, answers)) throw std::invalid_argument("Unfit question row: " + *problem);
  Logs::info("question : " + std::to_string(dificultat) + ";" + question + ";" + right + ";" + resposta1 + ";" +
             resposta2 + ";" + resposta3);
  // Copied, since the shuffle moves the strings about. The search below ends because swaps lose no
  // answer, and it finds the right one because problemOf has ruled out duplicates.
  const std::string wanted = answers[0];
  StringUtil::shuffleList(answers);
  std::size_t position = 0;
  while (answers[position] != wanted) ++position;
  Logs::info("Correct : " + right + " " + std::to_string(position));
  // Seven fields: difficulty 2, question Q and answers A to D shuffled to C, A, D, B give
  // "2;Q;C;A;D;B;1", where the last field is the zero-based place of the right answer A.
  shufledQuestion = std::to_string(dificultat) + ";" + question + ";";
  for (const std::string& answer : answers) shufledQuestion += answer + ";";
  shufledQuestion += std::to_string(position);
}
