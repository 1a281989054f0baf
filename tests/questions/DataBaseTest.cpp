#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/AppParams.h"
#include "platform/base/Debug.h"
#include "platform/device/KeyValueStore.h"
#include "questions/DataBaseAccess.h"
#include "questions/QuestionPack.h"
#include "questions/ZipArchive.h"
#include "tests/questions/QuestionBankTest.h"
#include "toolkit/Logs.h"

using engine::Debug;
using engine::KeyValueStore;

namespace {

class DataBaseTest : public QuestionBankTest {
 protected:
  void SetUp() override {
    QuestionBankTest::SetUp();
    KeyValueStore::SetString("IDIOMA", "en");
  }

  static int logCount(const std::string& text) {
    const auto& entries = Debug::entries();
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const auto& e) { return e.text == text; }));
  }
  static bool errorLoggedWith(const std::string& part) {
    const auto& entries = Debug::entries();
    return std::any_of(entries.begin(), entries.end(), [&](const auto& e) {
      return e.severity == engine::LogSeverity::Error && e.text.find(part) != std::string::npos;
    });
  }
  std::filesystem::path installed(const std::string& code = "EN") const { return dataFolder() / (code + ".rar"); }
  /// The question texts drawn for bomb `id` over many draws.
  static std::set<std::string> questionsDrawn(int id, int draws = 200) {
    std::set<std::string> seen;
    for (int i = 0; i < draws; ++i) {
      const auto f = fields(DataBaseAccess::GetQuestion(id));
      EXPECT_EQ(f.size(), 7u);
      if (f.size() == 7) seen.insert(f[0] + ":" + f[1]);
    }
    return seen;
  }
  /// Files of the data folder other than the settings store.
  std::vector<std::string> dataFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("settings.db", 0) != 0) names.push_back(name);
    }
    return names;
  }
};

TEST_F(DataBaseTest, NamesAndPathsFollowTheLanguage) {
  EXPECT_EQ(DataBaseAccess::getName(), "EN");
  EXPECT_EQ(DataBaseAccess::getDBName(), "EN.rar");
  EXPECT_EQ(DataBaseAccess::getDBNameZip(), "EN.zip");
  EXPECT_EQ(DataBaseAccess::getDBInstallPath(), dataFolder().string() + "/EN.rar");
  EXPECT_EQ(DataBaseAccess::getDBInstallPathZip(), dataFolder().string() + "/EN.zip");
  KeyValueStore::SetString("IDIOMA", "ca");
  EXPECT_EQ(DataBaseAccess::getDBName(), "CA.rar");
  EXPECT_EQ(AppParams::deleteDBB, "DELETE_DBB_14");
  struct Case {
    int id;
    int dificultat;
  };
  for (const Case& c : {Case{-7, 1}, Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{4, 2}, Case{5, 3}, Case{40, 3}}) {
    EXPECT_EQ(DataBaseAccess::getDificultat(c.id), c.dificultat) << c.id;
  }
}

TEST_F(DataBaseTest, FirstDrawInstallsTheDatabaseAndSetsTheFlag) {
  writePack("EN", {row(1, "Capital of France?", "Paris", "Lyon", "Nice", "Lille"), row(3, "Hard", "Yes")});
  ASSERT_TRUE(DataBaseAccess::isDeleteBDD());
  const std::string drawn = DataBaseAccess::GetQuestion(1);
  const auto f = fields(drawn);
  ASSERT_EQ(f.size(), 7u) << drawn;
  EXPECT_EQ(f[1], "Capital of France?");
  EXPECT_EQ(f[2 + (f[6][0] - '0')], "Paris");
  EXPECT_EQ(DataBaseAccess::getPreguntaActual(), drawn);
  EXPECT_EQ(KeyValueStore::GetInt("DELETE_DBB_14", 0), 1);
  EXPECT_FALSE(DataBaseAccess::isDeleteBDD());
  EXPECT_EQ(QuestionPack::readRows(installed()).size(), 2u) << "the packaged database is installed as EN.rar";
  EXPECT_EQ(dataFiles(), std::vector<std::string>{"EN.rar"}) << "the archive copy is removed";
  ASSERT_EQ(logCount("Database not in Persistent path"), 1);
  EXPECT_EQ(logCount("Database written"), 1);
  // Later draws open the installed file.
  Logs::isDebug = false;
  DataBaseAccess::GetQuestion(1);
  EXPECT_EQ(logCount("Database not in Persistent path"), 1);
}

TEST_F(DataBaseTest, InstallationLinesAreWrittenWhateverTheDebugSwitch) {
  writePack("EN", {row(1, "Q", "R")});
  Logs::isDebug = false;
  EXPECT_FALSE(DataBaseAccess::GetQuestion(1).empty());
  EXPECT_EQ(logCount("Database not in Persistent path"), 1);
  EXPECT_EQ(logCount("Database written"), 1);
}

TEST_F(DataBaseTest, ReplacementDeletesOncePerGeneration) {
  writePack("FR", {row(1, "Ancienne", "R")});
  KeyValueStore::SetString("IDIOMA", "fr");
  DataBaseAccess::GetQuestion(1);
  KeyValueStore::SetString("IDIOMA", "en");
  writePack("EN", {row(1, "Old", "R")});
  KeyValueStore::SetInt("DELETE_DBB_14", 1);
  EXPECT_EQ(fields(DataBaseAccess::GetQuestion(1))[1], "Old");

  writePack("EN", {row(1, "New", "R")});
  EXPECT_EQ(fields(DataBaseAccess::GetQuestion(1))[1], "Old") << "the flag is set: the installed file stays";
  writePack("FR", {row(1, "Nouvelle", "R")});
  KeyValueStore::SetInt("DELETE_DBB_14", 0);  // a release with a new generation of the key
  EXPECT_EQ(fields(DataBaseAccess::GetQuestion(1))[1], "New");
  EXPECT_EQ(KeyValueStore::GetInt("DELETE_DBB_14", 0), 1);
  writePack("EN", {row(1, "Newer", "R")});
  EXPECT_EQ(fields(DataBaseAccess::GetQuestion(1))[1], "New") << "replaced only once";
  KeyValueStore::SetString("IDIOMA", "fr");
  EXPECT_EQ(fields(DataBaseAccess::GetQuestion(1))[1], "Ancienne") << "other languages are not replaced";
}

TEST_F(DataBaseTest, DifficultySelectionTakesEveryRowUpToD) {
  // Mixed table order, so that the offset must count among the matching rows only.
  writePack("EN", {row(3, "H1", "R"), row(1, "E1", "R"), row(2, "M1", "R"), row(3, "H2", "R"),
                   row(1, "E2", "R"), row(2, "M2", "R")});
  Logs::isDebug = false;
  const std::set<std::string> easy = {"1:E1", "1:E2"};
  const std::set<std::string> medium = {"1:E1", "1:E2", "2:M1", "2:M2"};
  const std::set<std::string> all = {"1:E1", "1:E2", "2:M1", "2:M2", "3:H1", "3:H2"};
  struct Case {
    int id;
    std::set<std::string> drawn;
  };
  for (const Case& c : {Case{1, easy}, Case{0, easy}, Case{-3, easy}, Case{2, medium}, Case{4, medium},
                        Case{5, all}, Case{12, all}}) {
    EXPECT_EQ(questionsDrawn(c.id), c.drawn) << "bomb " << c.id;
  }
}

TEST_F(DataBaseTest, NoRowAtAllEndsTheDrawWithoutStoring) {
  writeStoredPack("EN", {QuestionPack::encipher(row(3, "Only hard", "R"))});
  KeyValueStore::SetString("QUESTION_ACTUAL", "kept");
  KeyValueStore::SetString("QUESTION_ACTUAL2", "kept before");
  for (int id : {1, 2, -1}) {
    EXPECT_EQ(DataBaseAccess::GetQuestion(id), "") << id;
    EXPECT_EQ(DataBaseAccess::getPreguntaActual(), "kept");
    EXPECT_EQ(DataBaseAccess::getPreguntaActual2(), "kept before");
  }
  EXPECT_TRUE(errorLoggedWith("No question of difficulty 1"));
  EXPECT_EQ(fields(DataBaseAccess::GetQuestion(5))[1], "Only hard");

  writeStoredPack("FR", {});
  KeyValueStore::SetString("IDIOMA", "fr");
  EXPECT_EQ(DataBaseAccess::GetQuestion(9), "");
}

TEST_F(DataBaseTest, CurrentAndPreviousQuestionShift) {
  writePack("EN", {row(1, "A", "1"), row(1, "B", "2"), row(1, "C", "3")});
  const std::string first = DataBaseAccess::GetQuestion(1);
  EXPECT_EQ(DataBaseAccess::getPreguntaActual(), first);
  EXPECT_EQ(DataBaseAccess::getPreguntaActual2(), "");
  EXPECT_TRUE(KeyValueStore::HasKey("QUESTION_ACTUAL2"));
  const std::string second = DataBaseAccess::GetQuestion(1);
  EXPECT_EQ(DataBaseAccess::getPreguntaActual(), second);
  EXPECT_EQ(DataBaseAccess::getPreguntaActual2(), first);
  const std::string third = DataBaseAccess::GetQuestion(1);
  EXPECT_EQ(DataBaseAccess::getPreguntaActual2(), second);
  DataBaseAccess::savePreguntaActual(third);
  EXPECT_EQ(DataBaseAccess::getPreguntaActual(), third);
  EXPECT_EQ(DataBaseAccess::getPreguntaActual2(), third) << "the same question twice still shifts";
}

TEST_F(DataBaseTest, LanguageChangeInstallsTheOtherPackAndKeepsTheOldFile) {
  writePack("EN", {row(1, "English", "R")});
  writePack("FR", {row(1, "Français", "R")});
  EXPECT_EQ(fields(DataBaseAccess::GetQuestion(1))[1], "English");
  KeyValueStore::SetString("IDIOMA", "fr");
  EXPECT_EQ(fields(DataBaseAccess::GetQuestion(1))[1], "Français");
  EXPECT_TRUE(std::filesystem::exists(installed("EN")));
  EXPECT_TRUE(std::filesystem::exists(installed("FR")));
  EXPECT_EQ(logCount("Database not in Persistent path"), 2);
  KeyValueStore::SetString("IDIOMA", "en");
  EXPECT_EQ(fields(DataBaseAccess::GetQuestion(1))[1], "English");
  EXPECT_EQ(logCount("Database not in Persistent path"), 2);
}

TEST_F(DataBaseTest, ArchiveWithAnUnsafeEntryIsRefusedWhole) {
  const std::string database = QuestionPack::databaseBytes({QuestionPack::encipher(row(1, "Q", "R"))});
  const std::string absolute = (dataDir() / "absolute.rar").string();
  for (const std::string& name : {std::string("../x"), std::string("../../escape.rar"), absolute,
                                  std::string("sub/EN.rar"), std::string("a..b"), std::string("..\\x")}) {
    SCOPED_TRACE(name);
    Debug::clear();
    ZipArchive::write(assetsDir() / "EN.zip", {{"EN.rar", database}, {name, "evil"}});
    EXPECT_EQ(DataBaseAccess::GetQuestion(1), "");
    EXPECT_TRUE(errorLoggedWith("unsafe entry name")) << "the refusal is logged";
    EXPECT_EQ(dataFiles(), std::vector<std::string>{}) << "nothing is written, not even the safe entry";
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "x"));
    EXPECT_FALSE(std::filesystem::exists(dataDir().parent_path() / "escape.rar"));
    EXPECT_FALSE(std::filesystem::exists(absolute));
    EXPECT_EQ(DataBaseAccess::getPreguntaActual(), "");
  }
}

TEST_F(DataBaseTest, BrokenInstalledDatabaseIsReplacedAndTheDrawSucceeds) {
  writePack("EN", {row(1, "Good", "R")});
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> spoil;
  };
  const std::vector<Case> cases = {
      {"not a database", [](const auto& file) { writeFile(file, std::string(4096, 'x')); }},
      {"an empty file", [](const auto& file) { writeFile(file, ""); }},
      {"no question table",
       [](const auto& file) {
         sqlite3* db = nullptr;
         sqlite3_open(file.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE other (x INTEGER)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
      {"a row that does not decrypt",
       [](const auto& file) { writeFile(file, QuestionPack::databaseBytes({row(1, "Clear text", "Clear answer")})); }},
  };
  DataBaseAccess::GetQuestion(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Debug::clear();
    std::filesystem::remove(installed());
    c.spoil(installed());
    const auto f = fields(DataBaseAccess::GetQuestion(1));
    ASSERT_EQ(f.size(), 7u);
    EXPECT_EQ(f[1], "Good");
    EXPECT_TRUE(errorLoggedWith("EN.rar")) << "the failure is logged";
    EXPECT_EQ(logCount("Database not in Persistent path"), 1) << "installed again once";
    EXPECT_EQ(QuestionPack::readRows(installed()).size(), 1u);
  }
}

TEST_F(DataBaseTest, UnusablePackageEndsTheDrawWithoutAQuestion) {
  KeyValueStore::SetString("QUESTION_ACTUAL", "kept");
  // No package at all: the read error is logged and the draw ends.
  EXPECT_EQ(DataBaseAccess::GetQuestion(3), "");
  EXPECT_TRUE(errorLoggedWith("no question drawn"));
  EXPECT_GE(logCount("Database written"), 1);
  EXPECT_TRUE(std::any_of(Debug::entries().begin(), Debug::entries().end(),
                          [](const auto& e) { return e.text.find("EN.zip") != std::string::npos; }));
  EXPECT_EQ(dataFiles(), std::vector<std::string>{}) << "no empty database is left behind";
  // A package whose rows are not enciphered.
  writeStoredPack("EN", {row(1, "Clear", "Text")});
  EXPECT_EQ(DataBaseAccess::GetQuestion(1), "");
  EXPECT_EQ(logCount("Database not in Persistent path"), 4) << "one draw, one reinstallation each";
  // A package that is not an archive.
  writeFile(assetsDir() / "EN.zip", "PK garbage");
  EXPECT_EQ(DataBaseAccess::GetQuestion(1), "");
  EXPECT_EQ(DataBaseAccess::getPreguntaActual(), "kept");
  EXPECT_EQ(dataFiles(), std::vector<std::string>{});
}

}  // namespace
