/*
 * Follows a question from the language's zip package in the assets folder, through its
 * installation as a .rar file in the data folder, to the text that GetQuestion returns. A test
 * writes a package, sets the language in IDIOMA, draws, and then checks the fields, the files, the
 * log and the stored settings. DELETE_DBB_14 tells whether an installed file is still to be
 * replaced, and QUESTION_ACTUAL and QUESTION_ACTUAL2 hold the current and the previous question.
 * Log counts add up over a test unless it calls Debug::clear.
 */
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
#include "questions/SqliteStatement.h"
#include "questions/ZipArchive.h"
#include "tests/questions/QuestionBankTest.h"
#include "toolkit/Logs.h"

using engine::Debug;
using engine::KeyValueStore;

namespace {

/// A view standing in for the question table that never yields a row and never ends.
constexpr const char* kEndlessView =
    "CREATE VIEW preguntes AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
    "SELECT 'T' AS tema, 1 AS dificultat, '' AS pregunta, '' AS solucio, 'a' AS resposta1, "
    "'b' AS resposta2, 'c' AS resposta3, 1 AS tematrivial, 1 AS mida FROM n WHERE i < 0";

// Starts each test in English. The helpers look at what a draw leaves behind: log entries, files
// and the returned fields.
class DataBaseTest : public QuestionBankTest {
 protected:
  /// A database file made of `sql` alone.
  static void writeSchema(const std::filesystem::path& file, const char* sql) {
    // sqlite3_open creates the file if it is missing. In an existing database the statements would
    // run on top of what is there.
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  void SetUp() override {
    QuestionBankTest::SetUp();
    KeyValueStore::SetString("IDIOMA", "en");
  }

  // Compares the whole text and ignores the severity, unlike errorLoggedWith, which looks for a
  // part of the text and in errors alone.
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
  // Despite its extension the installed file is a plain SQLite database, which readRows can open
  // directly. The code is the language in capitals.
  std::filesystem::path installed(const std::string& code = "EN") const { return dataFolder() / (code + ".rar"); }
  /// The question texts drawn for bomb `id` over many draws.
  static std::set<std::string> questionsDrawn(int id, int draws = 200) {
    // The set shows which rows can come up, not how often. If six rows are equally likely, the
    // chance that 200 draws miss one of them is about 6 * (5/6)^200, far below one in a trillion,
    // so a missing row points to the selection and not to bad luck.
    std::set<std::string> seen;
    for (int i = 0; i < draws; ++i) {
      const auto f = fields(DataBaseAccess::GetQuestion(id));
      EXPECT_EQ(f.size(), 7u);
      // EXPECT_EQ does not leave the loop, so a failed draw with fewer fields must be kept from
      // the indexing.
      if (f.size() == 7) seen.insert(f[0] + ":" + f[1]);
    }
    return seen;
  }
  /// Files of the data folder other than the settings store.
  std::vector<std::string> dataFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder())) {
      const std::string name = entry.path().filename().string();
      // A prefix test, so that files SQLite may keep beside the store, such as
      // settings.db-journal, are left out as well.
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
  // Other tests here spell this key out, so a new generation number has to be changed in them too.
  EXPECT_EQ(AppParams::deleteDBB, "DELETE_DBB_14");
  struct Case {
    int id;
    int dificultat;
  };
  // The ids sit on the edges: 1 is the last of level 1, 2 and 4 belong to level 2, and 5 opens
  // level 3. Zero and negative ids fall to level 1, and large ones stay at 3.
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
  // The last field is a digit that gives the place of the right answer among the four that start
  // at field 2. With "2" the index is 2 + 2 = 4. Going through it keeps the check independent of
  // the order in which the answers were put.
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
  // Installation lines do not depend on the debug switch, so a count that stays at 1 shows that
  // this draw installed nothing.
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
  // With the flag at 1 nothing is due for replacement, so the English draw installs just because
  // EN.rar is missing.
  KeyValueStore::SetInt("DELETE_DBB_14", 1);
  EXPECT_EQ(fields(DataBaseAccess::GetQuestion(1))[1], "Old");

  writePack("EN", {row(1, "New", "R")});
  EXPECT_EQ(fields(DataBaseAccess::GetQuestion(1))[1], "Old") << "the flag is set: the installed file stays";
  // This changed package makes a wrong replacement visible: if the English replacement also
  // removed FR.rar, the last draw would return "Nouvelle".
  writePack("FR", {row(1, "Nouvelle", "R")});
  KeyValueStore::SetInt("DELETE_DBB_14", 0);  // a release with a new generation of the key
  // The flag at 0 removes EN.rar before the draw, which then installs the new package and sets the
  // flag back to 1.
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
  // Many draws follow, and their debug lines are of no interest here.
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
    // Comparing whole sets checks both directions. For bomb 2, drawing H1 fails, and so does M2
    // not coming up at all, because a level includes the easier ones below it.
    EXPECT_EQ(questionsDrawn(c.id), c.drawn) << "bomb " << c.id;
  }
}

TEST_F(DataBaseTest, NoRowAtAllEndsTheDrawWithoutStoring) {
  // writeStoredPack takes rows in their stored form, so the row is enciphered here.
  writeStoredPack("EN", {QuestionPack::encipher(row(3, "Only hard", "R"))});
  KeyValueStore::SetString("QUESTION_ACTUAL", "kept");
  KeyValueStore::SetString("QUESTION_ACTUAL2", "kept before");
  // These bombs ask for levels 1, 2 and 1, while the one row has level 3. A draw without a result
  // must leave both stored questions as they were.
  for (int id : {1, 2, -1}) {
    EXPECT_EQ(DataBaseAccess::GetQuestion(id), "") << id;
    EXPECT_EQ(DataBaseAccess::getPreguntaActual(), "kept");
    EXPECT_EQ(DataBaseAccess::getPreguntaActual2(), "kept before");
  }
  EXPECT_TRUE(errorLoggedWith("No question of difficulty 1"));
  // Bomb 5 takes rows up to level 3, so the same package now yields its row. This shows that the
  // level, not the package, ended the earlier draws.
  EXPECT_EQ(fields(DataBaseAccess::GetQuestion(5))[1], "Only hard");

  // With an empty table even the widest selection finds nothing.
  writeStoredPack("FR", {});
  KeyValueStore::SetString("IDIOMA", "fr");
  EXPECT_EQ(DataBaseAccess::GetQuestion(9), "");
}

TEST_F(DataBaseTest, CurrentAndPreviousQuestionShift) {
  writePack("EN", {row(1, "A", "1"), row(1, "B", "2"), row(1, "C", "3")});
  // The three draws may return the same question more than once. The checks compare returned texts
  // and not rows, so they hold either way.
  const std::string first = DataBaseAccess::GetQuestion(1);
  EXPECT_EQ(DataBaseAccess::getPreguntaActual(), first);
  EXPECT_EQ(DataBaseAccess::getPreguntaActual2(), "");
  // The first draw has no predecessor, yet it writes the key, with an empty value.
  EXPECT_TRUE(KeyValueStore::HasKey("QUESTION_ACTUAL2"));
  const std::string second = DataBaseAccess::GetQuestion(1);
  EXPECT_EQ(DataBaseAccess::getPreguntaActual(), second);
  EXPECT_EQ(DataBaseAccess::getPreguntaActual2(), first);
  const std::string third = DataBaseAccess::GetQuestion(1);
  EXPECT_EQ(DataBaseAccess::getPreguntaActual2(), second);
  // Saving moves the current question to the previous slot without comparing the two, so the
  // second question is lost here.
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
  // One line for each language. The return to English below adds none, because EN.rar was kept.
  EXPECT_EQ(logCount("Database not in Persistent path"), 2);
  KeyValueStore::SetString("IDIOMA", "en");
  EXPECT_EQ(fields(DataBaseAccess::GetQuestion(1))[1], "English");
  EXPECT_EQ(logCount("Database not in Persistent path"), 2);
}

TEST_F(DataBaseTest, OnlyTheDatabaseEntryIsInstalledAndEveryOtherIsSkipped) {
  const std::string database = QuestionPack::databaseBytes({QuestionPack::encipher(row(1, "Q", "R"))});
  // Joining an absolute path to a folder with std::filesystem drops the folder, so an entry of
  // this name would land exactly here if names were used as they stand.
  const std::string absolute = (dataDir() / "absolute.rar").string();
  KeyValueStore::SetInt("game_coins", 777);
  // An archive that also carries a settings store, names that climb out of the folder, and
  // a second copy of the database under a folder.
  ZipArchive::write(assetsDir() / "EN.zip", {{"settings.db", "not a store"},
                                             {"../x", "evil"},
                                             {"../../escape.rar", "evil"},
                                             {absolute, "evil"},
                                             {"sub/EN.rar", "evil"},
                                             {"EN.rar", database},
                                             {"EN.rar.part", "evil"}});
  EXPECT_EQ(fields(DataBaseAccess::GetQuestion(1))[1], "Q");
  EXPECT_EQ(dataFiles(), std::vector<std::string>{"EN.rar"});
  EXPECT_EQ(KeyValueStore::GetInt("game_coins", 0), 777) << "the settings store is untouched";
  // Closing makes the next read open the store again, so a value that lived on in memory alone
  // could not pass.
  KeyValueStore::close();
  EXPECT_EQ(KeyValueStore::GetInt("game_coins", 0), 777) << "also on disk";
  EXPECT_FALSE(std::filesystem::exists(dataDir() / "x"));
  EXPECT_FALSE(std::filesystem::exists(dataDir().parent_path() / "escape.rar"));
  EXPECT_FALSE(std::filesystem::exists(absolute));
  // The message quotes the entry name as it is in the archive, with its folders, so a skipped
  // entry can be found again from the log.
  for (const std::string& name : {std::string("settings.db"), std::string("../x"), absolute, std::string("sub/EN.rar")}) {
    EXPECT_EQ(logCount("Skipped the entry \"" + name + "\" of EN.zip: only EN.rar is installed"), 1) << name;
  }

  // Without the entry the game installs, nothing at all is written.
  std::filesystem::remove(installed());
  Debug::clear();
  // The name has to match in full and in case: a copy in a folder and a lower-case en.rar are both
  // passed over.
  ZipArchive::write(assetsDir() / "EN.zip", {{"sub/EN.rar", database}, {"en.rar", database}});
  EXPECT_EQ(DataBaseAccess::GetQuestion(1), "");
  EXPECT_TRUE(errorLoggedWith("no entry \"EN.rar\""));
  EXPECT_EQ(dataFiles(), std::vector<std::string>{});
  EXPECT_EQ(logCount("Database written"), 0) << "nothing was written";
}

TEST_F(DataBaseTest, StoredLanguageNeverReachesAPath) {
  writePack("EN", {row(1, "English", "R")});
  // This is where "../NAME" plus ".rar" leads from the data folder, so the file shows whether a
  // stored code was used in a path without being checked against the known languages.
  const std::filesystem::path victim = dataDir() / "NAME.rar";
  writeFile(victim, "keep me");
  for (const std::string& stored : {std::string("../NAME"), std::string("../name"), std::string("/tmp/x"),
                                    std::string("en/../../NAME"), std::string("xx"), std::string("")}) {
    SCOPED_TRACE(stored);
    Debug::clear();
    KeyValueStore::SetString("IDIOMA", stored);
    KeyValueStore::SetInt("DELETE_DBB_14", 0);  // the replacement deletes the current database
    EXPECT_EQ(DataBaseAccess::getName(), "EN");
    EXPECT_EQ(DataBaseAccess::getDBInstallPath(), dataFolder().string() + "/EN.rar");
    // The flag was set to 0, so this draw has deleted and reinstalled a database. The checks below
    // show that it was EN.rar and no other file.
    EXPECT_EQ(fields(DataBaseAccess::GetQuestion(1))[1], "English") << "questions of the first language";
    EXPECT_EQ(readFile(victim), "keep me");
    EXPECT_EQ(dataFiles(), std::vector<std::string>{"EN.rar"});
  }
  KeyValueStore::SetString("IDIOMA", "FR");
  EXPECT_EQ(DataBaseAccess::getName(), "FR") << "a known code in capitals is still that code";
}

TEST_F(DataBaseTest, InstalledDatabaseIsOpenedReadOnlyAndNeverCreated) {
  // open works on an existing file alone and throws otherwise. Installing is left to
  // getConnection, used below.
  EXPECT_THROW(DataBaseAccess::open(installed()), std::runtime_error);
  EXPECT_FALSE(std::filesystem::exists(installed())) << "a missing file is not made into an empty database";
  writePack("EN", {row(1, "Q", "R")});
  DataBaseAccess::Connection connection = DataBaseAccess::getConnection();
  EXPECT_NE(sqlite3_exec(connection.get(), "CREATE TABLE other (x INTEGER)", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_NE(sqlite3_exec(connection.get(), "DELETE FROM preguntes", nullptr, nullptr, nullptr), SQLITE_OK);
  // The connection is closed before the folder is listed, so a journal file found there would be a
  // leftover and not one in use.
  connection.reset();
  EXPECT_EQ(QuestionPack::readRows(installed()).size(), 1u);
  EXPECT_EQ(dataFiles(), std::vector<std::string>{"EN.rar"}) << "no journal files beside it";
}

TEST_F(DataBaseTest, InstallationNeverLeavesAHalfWrittenDatabase) {
  writePack("EN", {row(1, "Fresh", "R")});
  // What a kill during an earlier installation leaves: a partial file beside the database.
  writeFile(dataFolder() / "EN.rar.part", "half a datab");
  // The leftover partial file neither stops the installation nor remains after it.
  EXPECT_EQ(fields(DataBaseAccess::GetQuestion(1))[1], "Fresh");
  EXPECT_EQ(dataFiles(), std::vector<std::string>{"EN.rar"});

  // A failed installation leaves neither the database nor the partial file.
  std::filesystem::remove(installed());
  // The entry has the right name but holds 9 * 1,048,576 = 9,437,184 zero bytes, and its
  // installation is expected to fail.
  ZipArchive::write(assetsDir() / "EN.zip", {{"EN.rar", std::string(9u << 20, '\0')}});
  EXPECT_EQ(DataBaseAccess::GetQuestion(1), "");
  EXPECT_EQ(dataFiles(), std::vector<std::string>{});
}

TEST_F(DataBaseTest, BrokenInstalledDatabaseIsReplacedAndTheDrawSucceeds) {
  writePack("EN", {row(1, "Good", "R")});
  // Each spoil function puts a damaged file at the installed path. The cases run from files SQLite
  // cannot read, through wrong schemas, to sound databases whose rows cannot make a question.
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> spoil;
  };
  const std::vector<Case> cases = {
      {"not a database", [](const auto& file) { writeFile(file, std::string(4096, 'x')); }},
      {"an empty file", [](const auto& file) { writeFile(file, ""); }},
      {"no question table", [](const auto& file) { writeSchema(file, "CREATE TABLE other (x INTEGER)"); }},
      {"a row that does not decrypt",
       [](const auto& file) { writeFile(file, QuestionPack::databaseBytes({row(1, "Clear text", "Clear answer")})); }},
      {"an empty table", [](const auto& file) { writeFile(file, QuestionPack::databaseBytes({})); }},
      {"no row of difficulty 1",
       [](const auto& file) { writeFile(file, QuestionPack::databaseBytes({QuestionPack::encipher(row(2, "M", "R"))})); }},
      {"a question holding the separator",
       [](const auto& file) {
         // The returned text separates its fields with semicolons, so this question would split in
         // two and give eight fields, with the answers and the index one place off.
         writeFile(file, QuestionPack::databaseBytes({QuestionPack::encipher(row(1, "Shift;ed", "R"))}));
       }},
      {"duplicate answers",
       [](const auto& file) {
         // The right answer also appears among the wrong ones, so one index could no longer single
         // out the correct choice.
         writeFile(file, QuestionPack::databaseBytes({QuestionPack::encipher(row(1, "Q", "R", "R", "B", "C"))}));
       }},
      {"a 20 MB field",
       [](const auto& file) {
         // The first wrong answer has 20 * 1,048,576 = 20,971,520 bytes. It is enciphered
         // properly, so its size is the one thing wrong with it.
         writeFile(file, QuestionPack::databaseBytes(
                             {QuestionPack::encipher(row(1, "Q", "R", std::string(20u << 20, 'a'), "B", "C"))}));
       }},
      {"a view over an endless query",
       [](const auto& file) { writeSchema(file, kEndlessView); }},
      {"a table missing a column",
       [](const auto& file) { writeSchema(file, "CREATE TABLE preguntes (dificultat INTEGER, pregunta TEXT)"); }},
  };
  // This draw installs the database and sets the flag. Inside the loop, a new installation can
  // then come from the damage alone and not from a pending replacement.
  DataBaseAccess::GetQuestion(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Debug::clear();
    // The old file has to go first: writeSchema would otherwise open the good database, where
    // preguntes exists already, and its CREATE would fail without spoiling anything.
    std::filesystem::remove(installed());
    c.spoil(installed());
    const auto f = fields(DataBaseAccess::GetQuestion(1));
    ASSERT_EQ(f.size(), 7u);
    EXPECT_EQ(f[1], "Good");
    EXPECT_TRUE(errorLoggedWith("EN.rar")) << "the failure is logged";
    // The log is cleared in each pass, so this counts one case: the damaged file is opened, fails,
    // and is replaced a single time.
    EXPECT_EQ(logCount("Database not in Persistent path"), 1) << "installed again once";
    EXPECT_EQ(QuestionPack::readRows(installed()).size(), 1u);
  }
}

TEST_F(DataBaseTest, UnusablePackageEndsTheDrawWithoutAQuestion) {
  KeyValueStore::SetString("QUESTION_ACTUAL", "kept");
  // No package at all: the read error is logged and the draw ends.
  EXPECT_EQ(DataBaseAccess::GetQuestion(3), "");
  EXPECT_TRUE(errorLoggedWith("no question drawn"));
  // The line is written after a successful installation, so a failed read of the package must not
  // produce it.
  EXPECT_EQ(logCount("Database written"), 0) << "only what happened is logged";
  EXPECT_TRUE(std::any_of(Debug::entries().begin(), Debug::entries().end(),
                          [](const auto& e) { return e.text.find("EN.zip") != std::string::npos; }));
  EXPECT_EQ(dataFiles(), std::vector<std::string>{}) << "no empty database is left behind";
  // A package whose rows are not enciphered.
  writeStoredPack("EN", {row(1, "Clear", "Text")});
  EXPECT_EQ(DataBaseAccess::GetQuestion(1), "");
  // The count runs on from the first draw. Each failing draw tries to install twice, once because
  // the file is missing or due and once as the repair, so two draws make 4.
  EXPECT_EQ(logCount("Database not in Persistent path"), 4) << "one draw, one reinstallation each";
  // A package that is not an archive.
  writeFile(assetsDir() / "EN.zip", "PK garbage");
  EXPECT_EQ(DataBaseAccess::GetQuestion(1), "");
  EXPECT_EQ(DataBaseAccess::getPreguntaActual(), "kept");
  // The database installed from the second package is gone too, although the third package had
  // nothing to put in its place.
  EXPECT_EQ(dataFiles(), std::vector<std::string>{});
}

TEST_F(DataBaseTest, QueriesOnAPackAreBoundedInWork) {
  sqlite3* db = nullptr;
  // A database in memory is enough, since the queries generate their own rows.
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  const std::string endless = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT COUNT(*) FROM n";
  {
    // The budget acts on the connection until the end of this block. The statement is declared
    // after it and so is finalized before the budget ends.
    QuestionPack::QueryBudget budget(db);
    SqliteStatement slow(db, endless);
    EXPECT_THROW(slow.step(), std::runtime_error) << "interrupted, not endless";
  }
  {
    // The recursion stops adding rows once i reaches 100000, so the count is exact. It runs on the
    // same connection, which shows that no limit stays behind.
    SqliteStatement after(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                              "SELECT COUNT(*) FROM n");
    EXPECT_TRUE(after.step()) << "the bound ends with the budget";
    EXPECT_EQ(after.integer(0), 100000);
  }
  sqlite3_close(db);

  // The pack tool's reader refuses a view (an endless one hung the dump before).
  const auto file = dataDir() / "view.rar";
  writeSchema(file, kEndlessView);
  EXPECT_THROW(QuestionPack::readRows(file), std::runtime_error);
}

TEST_F(DataBaseTest, TheLongestRowTheBuilderAcceptsStillDraws) {
  // All five texts have the greatest length the builder takes. The size check that rejects the 20
  // MB field must still let this row through, so raising the builder's limit means looking at the
  // reader's as well.
  const std::size_t longest = preguntes::kMaxTextBytes;
  writePack("EN", {row(1, std::string(longest, 'q'), std::string(longest, 'r'), std::string(longest, 'a'),
                       std::string(longest, 'b'), std::string(longest, 'c'))});
  const auto f = fields(DataBaseAccess::GetQuestion(1));
  ASSERT_EQ(f.size(), 7u);
  EXPECT_EQ(f[1], std::string(longest, 'q'));
  EXPECT_EQ(f[2 + (f[6][0] - '0')], std::string(longest, 'r'));
}

}  // namespace
