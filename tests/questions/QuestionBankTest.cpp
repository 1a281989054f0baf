/*
 * Prepares the assets folder that the pack helpers write into, so SetUp must run before any of
 * them. Clear rows pass from row() through writePack, which enciphers them, to writeStoredPack,
 * which writes them untouched. Calling the latter directly lets a test store text that is not
 * valid cipher.
 */
#include "tests/questions/QuestionBankTest.h"

#include <fstream>

#include "platform/device/Application.h"
#include "questions/PackSettings.h"
#include "questions/QuestionPack.h"
#include "questions/StringUtil.h"
#include "toolkit/Logs.h"

void QuestionBankTest::SetUp() {
  KraspTest::SetUp();
  assetsDir_ = dataDir() / "package" / "assets";
  std::filesystem::create_directories(assetsDir_);
  writeFile(assetsDir_ / PackSettings::fileName, PackSettings::make(kPassphrase, kSaltHex).toText());
  engine::Application::Config config = engine::Application::config();
  config.assetsDir = assetsDir_;
  config.seed = 20240611u;
  engine::Application::configure(config);
  Logs::isDebug = true;
}

std::filesystem::path QuestionBankTest::dataFolder() const { return engine::Application::persistentDataPath(); }

// Topic and mida are fixed at 1, so tests vary just the difficulty and the texts.
preguntes QuestionBankTest::row(int dificultat, const std::string& question, const std::string& right,
                                const std::string& wrong1, const std::string& wrong2, const std::string& wrong3) {
  preguntes clear;
  clear.tema = "Test";
  clear.dificultat = dificultat;
  clear.pregunta = question;
  clear.solucio = right;
  clear.resposta1 = wrong1;
  clear.resposta2 = wrong2;
  clear.resposta3 = wrong3;
  clear.tematrivial = 1;
  clear.mida = 1;
  return clear;
}

void QuestionBankTest::writePack(const std::string& code, const std::vector<preguntes>& clearRows) const {
  std::vector<preguntes> stored;
  for (const auto& clear : clearRows) stored.push_back(QuestionPack::encipher(clear));
  writeStoredPack(code, stored);
}

void QuestionBankTest::writeStoredPack(const std::string& code, const std::vector<preguntes>& storedRows) const {
  QuestionPack::writeArchive(assetsDir_ / (code + ".zip"), code, storedRows);
}

// Binary mode keeps line endings as given, and the stream closes on return, so a tool started next
// reads the complete file.
void QuestionBankTest::writeFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// For a shuffled question the parts are difficulty, question, four answers and the right answer's
// position from 0.
std::vector<std::string> QuestionBankTest::fields(const std::string& shuffled) {
  return StringUtil::split(shuffled, ';');
}
