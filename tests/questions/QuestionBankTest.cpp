#include "tests/questions/QuestionBankTest.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>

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

QuestionBankTest::CommandResult QuestionBankTest::run(const std::string& command, bool withErrors) {
  CommandResult result;
  const std::string line = command + (withErrors ? " 2>&1" : " 2>/dev/null");
  FILE* pipe = popen(line.c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer{};
  std::size_t got = 0;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), got);
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string QuestionBankTest::readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void QuestionBankTest::writeFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::vector<std::string> QuestionBankTest::fields(const std::string& shuffled) {
  return StringUtil::split(shuffled, ';');
}
