#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "questions/preguntes.h"
#include "tests/support/Shell.h"
#include "tests/support/TestEnvironment.h"

/// A test with its own assets folder holding key settings of its own, and a fixed random
/// seed. Packs with known rows are written there with the pack builder's code.
class QuestionBankTest : public KraspTest {
 protected:
  static constexpr const char* kPassphrase = "Test_Wiresxy";
  static constexpr const char* kSaltHex = "0123456789abcdef";

  void SetUp() override;

  const std::filesystem::path& assetsDir() const { return assetsDir_; }
  std::filesystem::path dataFolder() const;

  /// A clear row.
  static preguntes row(int dificultat, const std::string& question, const std::string& right,
                       const std::string& wrong1 = "W1", const std::string& wrong2 = "W2",
                       const std::string& wrong3 = "W3");
  /// Writes "<CODE>.zip" into the assets with the rows enciphered.
  void writePack(const std::string& code, const std::vector<preguntes>& clearRows) const;
  /// Writes "<CODE>.zip" into the assets with the rows stored exactly as given.
  void writeStoredPack(const std::string& code, const std::vector<preguntes>& storedRows) const;

  using CommandResult = shell::Result;
  /// Runs a shell command; its standard output (and standard error when `withErrors`).
  static CommandResult run(const std::string& command, bool withErrors = false) {
    return shell::run(command, withErrors);
  }
  static std::string readFile(const std::filesystem::path& file) { return shell::readText(file); }
  static void writeFile(const std::filesystem::path& file, const std::string& bytes);
  static std::vector<std::string> fields(const std::string& shuffled);

 private:
  std::filesystem::path assetsDir_;
};
