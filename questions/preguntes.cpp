#include "questions/preguntes.h"

#include <vector>

#include "questions/StringUtil.h"
#include "toolkit/Logs.h"

std::string preguntes::getDecode(const std::string& txt) { return StringUtil::DecryptUsernamePassword(txt); }

std::string preguntes::ToString() const {
  return std::to_string(dificultat) + ";" + getDecode(StringUtil::trim(pregunta)) + ";" +
         getDecode(StringUtil::trim(solucio)) + ";" + resposta1 + ";" + resposta2 + ";" + resposta3;
}

void preguntes::shufleQuestion() {
  const std::string text = ToString();
  Logs::info("question : " + text);
  const std::vector<std::string> fields = StringUtil::split(text, ';');
  std::vector<std::string> answers;
  for (std::size_t i = 2; i <= 5; ++i) answers.push_back(StringUtil::trim(fields[i]));
  StringUtil::shuffleList(answers);
  const std::string right = StringUtil::trim(fields[2]);
  std::size_t position = 0;
  while (answers[position] != right) ++position;
  Logs::info("Correct : " + fields[2] + " " + std::to_string(position));
  shufledQuestion = fields[0] + ";" + fields[1] + ";";
  for (const std::string& answer : answers) shufledQuestion += answer + ";";
  shufledQuestion += std::to_string(position);
}
