// The question record and its shuffled string. The first byte picks a form:
//  0: a clear row (question, right answer, three wrong ones, one a line) enciphered as the pack
//     builder does, then shuffled: it is refused exactly when it is unfit to show, and else
//     gives seven fields with the right answer at the position named in the last one;
//  1: a row stored as given (any enciphered texts), shuffled with the same promises;
//  2: a stored shuffled string of any content, read as the round reads it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "questions/StringUtil.h"
#include "questions/preguntes.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

void checkShuffled(const preguntes& row, const std::vector<std::string>& answers) {
  const std::vector<std::string> fields = StringUtil::split(row.shufledQuestion, ';');
  fuzz::require(fields.size() == 7, "seven fields");
  fuzz::require(fields[0] == std::to_string(row.dificultat), "field 0 is the difficulty");
  fuzz::require(fields[6].size() == 1 && fields[6][0] >= '0' && fields[6][0] <= '3', "field 6 is a wire position");
  fuzz::require(fields[2 + static_cast<std::size_t>(fields[6][0] - '0')] == answers[0], "the right answer's wire");
  std::vector<std::string> shown(fields.begin() + 2, fields.begin() + 6);
  std::vector<std::string> expected = answers;
  std::sort(shown.begin(), shown.end());
  std::sort(expected.begin(), expected.end());
  fuzz::require(shown == expected, "the four answers, each once");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto rest = fuzz::text(data + 1, size - 1);
  const int form = data[0] % 3;
  if (form == 2) {
    std::vector<std::string> fields = StringUtil::split(std::string(rest), ';');
    fields.resize(7);
    for (const std::string& field : fields) StringUtil::firtsCapital(field);
    return 0;
  }
  std::vector<std::string> parts = StringUtil::split(std::string(rest), '\n');
  parts.resize(6);
  preguntes row;
  row.dificultat = parts[5].empty() ? 1 : static_cast<signed char>(parts[5][0]);
  row.pregunta = form == 0 ? StringUtil::EncryptUsernamePassword(parts[0]) : parts[0];
  row.solucio = form == 0 ? StringUtil::EncryptUsernamePassword(parts[1]) : parts[1];
  row.resposta1 = parts[2];
  row.resposta2 = parts[3];
  row.resposta3 = parts[4];
  row.shufledQuestion = "unchanged";
  std::string question, right;
  bool clear = true;
  try {
    question = preguntes::getDecode(StringUtil::trim(row.pregunta));
    right = preguntes::getDecode(StringUtil::trim(row.solucio));
  } catch (const std::exception&) {
    clear = false;
  }
  const std::vector<std::string> answers = {StringUtil::trim(right), StringUtil::trim(row.resposta1),
                                            StringUtil::trim(row.resposta2), StringUtil::trim(row.resposta3)};
  const bool fit = clear && !preguntes::problemOf(question, answers);
  try {
    row.shufleQuestion();
    fuzz::require(fit, "only a fit row is shuffled");
    checkShuffled(row, answers);
    fuzz::require(StringUtil::split(row.shufledQuestion, ';')[1] == question, "field 1 is the question");
  } catch (const std::exception&) {
    fuzz::require(!fit, "a fit row is never refused");
    fuzz::require(row.shufledQuestion == "unchanged", "a refused row leaves the string as it was");
  }
  fuzz::forgetRecords();
  return 0;
}
