/*
 * Runs a SQLite-backed settings store through typed reads and writes, sudden process death, file
 * locks held elsewhere and several kinds of file damage. The store is static and shared by the
 * whole process, so a typical test notes its path, closes it, tampers with the file on disk and
 * opens it again. Results are judged in three places: the values read back, the entries in the
 * debug log, and the damaged copies left beside the store. A second close and open tells values
 * that reached the disk from values held in memory.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

#include "platform/base/Debug.h"
#include "platform/device/KeyValueStore.h"
#include "tests/support/TestEnvironment.h"

using engine::KeyValueStore;

namespace {

class KeyValueStoreTest : public KraspTest {
 protected:
  // Counts matching entries, not matches, so an entry holding the text twice adds one. Entries
  // from earlier steps count too, which is why callers clear the log just before the open they
  // examine.
  static int logged(const std::string& part) {
    int count = 0;
    for (const auto& entry : engine::Debug::entries()) count += entry.text.find(part) != std::string::npos;
    return count;
  }
  // Lists the stores that were moved aside into the file's folder. Names with "-wal" or "-shm" are
  // left out, so a store moved together with its SQLite companion files still counts once.
  static std::vector<std::string> asides(const std::filesystem::path& file) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
      const std::string name = entry.path().filename().string();
      if (name.find("settings.db.corrupt-") == 0 && name.find("-wal") == std::string::npos &&
          name.find("-shm") == std::string::npos) {
        names.push_back(name);
      }
    }
    return names;
  }
  // Call this with the store closed. The journal files go first, because SQLite could otherwise
  // recover good pages from a leftover write-ahead log and hide the damage.
  static void spoil(const std::filesystem::path& file) {
    for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
    std::ofstream garbage(file, std::ios::binary | std::ios::trunc);
    // Writes 200 × 8 = 1600 bytes. The file must not stay empty, since SQLite takes an empty file
    // for a valid new database.
    for (int i = 0; i < 200; ++i) garbage << "garbage ";
  }
};

TEST_F(KeyValueStoreTest, EachTypeReadsBackAndAbsentKeysGiveTheDefault) {
  EXPECT_EQ(KeyValueStore::GetInt("coins", 7), 7);
  EXPECT_FLOAT_EQ(KeyValueStore::GetFloat("first", 1.5f), 1.5f);
  EXPECT_EQ(KeyValueStore::GetString("lang", "en"), "en");
  EXPECT_FALSE(KeyValueStore::HasKey("coins"));

  KeyValueStore::SetInt("coins", -350);
  KeyValueStore::SetFloat("first", 1.7e9f);
  // Mixes accented and Thai letters, so the text must survive as multi-byte characters and not
  // only as ASCII.
  KeyValueStore::SetString("lang", "ca · Català ไทย");
  EXPECT_EQ(KeyValueStore::GetInt("coins", 0), -350);
  EXPECT_FLOAT_EQ(KeyValueStore::GetFloat("first", 0), 1.7e9f);
  EXPECT_EQ(KeyValueStore::GetString("lang", ""), "ca · Català ไทย");
  EXPECT_TRUE(KeyValueStore::HasKey("coins"));

  KeyValueStore::DeleteKey("coins");
  EXPECT_FALSE(KeyValueStore::HasKey("coins"));
  EXPECT_EQ(KeyValueStore::GetInt("coins", 3), 3);
}

TEST_F(KeyValueStoreTest, ReadingAnotherTypeGivesTheDefault) {
  KeyValueStore::SetString("MODE", "1");
  KeyValueStore::SetInt("IDIOMA", 5);
  // Nothing is converted between types: the text "1" does not read as the number 1, and the stored
  // 5 does not read as "5".
  EXPECT_EQ(KeyValueStore::GetInt("MODE", 0), 0);
  EXPECT_FLOAT_EQ(KeyValueStore::GetFloat("MODE", 2.5f), 2.5f);
  EXPECT_EQ(KeyValueStore::GetString("IDIOMA", "en"), "en");
  KeyValueStore::SetInt("MODE", 3);
  EXPECT_EQ(KeyValueStore::GetInt("MODE", 0), 3) << "a write replaces the value and its type";
  EXPECT_EQ(KeyValueStore::GetString("MODE", "x"), "x");
}

TEST_F(KeyValueStoreTest, AWriteSurvivesTheProcessBeingKilledRightAfter) {
  auto file = KeyValueStore::path();
  // An SQLite connection must not be carried across fork(), so the parent closes its own and the
  // child opens a new one.
  KeyValueStore::close();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    KeyValueStore::open(file);
    KeyValueStore::SetInt("game_coins", 350);
    KeyValueStore::SetString("QUESTION_ACTUAL", "1;Q;a;b;c;d;0");
    // SIGKILL cannot be caught, so no close, destructor or exit handler runs in the child. What
    // the parent reads later must have left the process during the Set calls themselves.
    raise(SIGKILL);
    // Reached only if the signal did not end the child. _exit skips the exit handlers inherited
    // from the parent, and the WIFSIGNALED check then fails the test.
    _exit(0);
  }
  int status = 0;
  // Waiting first means the child is dead and its file locks are gone before the parent opens the
  // store.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child must die by the signal, not exit";
  KeyValueStore::open(file);
  EXPECT_EQ(KeyValueStore::GetInt("game_coins", 0), 350);
  EXPECT_EQ(KeyValueStore::GetString("QUESTION_ACTUAL", ""), "1;Q;a;b;c;d;0");
}

TEST_F(KeyValueStoreTest, ACorruptStoreIsMovedAsideAndAFreshOneBegins) {
  KeyValueStore::SetInt("kept", 1);
  auto file = KeyValueStore::path();
  KeyValueStore::close();
  for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
  {
    // The inner scope closes the stream, so the garbage is flushed to the file before the store
    // opens it.
    std::ofstream garbage(file, std::ios::binary | std::ios::trunc);
    garbage << "this is not a settings store, just text that fills the file up ";
    for (int i = 0; i < 200; ++i) garbage << "garbage ";
  }
  engine::Debug::clear();
  KeyValueStore::open(file);
  // The default -1 differs from the stored 1, so an old value that came through would show.
  EXPECT_EQ(KeyValueStore::GetInt("kept", -1), -1) << "the old values are gone";
  KeyValueStore::SetInt("fresh", 2);
  EXPECT_EQ(KeyValueStore::GetInt("fresh", 0), 2) << "the fresh store works";
  bool logged = false;
  for (const auto& entry : engine::Debug::entries()) {
    // Checks the severity as well as the text, which the fixture's counting helper does not do.
    logged |= entry.severity == engine::LogSeverity::Error && entry.text.find("moved aside") != std::string::npos;
  }
  EXPECT_TRUE(logged) << "the move is logged as an error";
  int asides = 0;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    asides += entry.path().filename().string().find("settings.db.corrupt-") == 0;
  }
  EXPECT_EQ(asides, 1) << "the corrupt file is kept beside the new store";
}

TEST_F(KeyValueStoreTest, ValuesAreReportedAsTextForTheDriver) {
  KeyValueStore::SetInt("i", 42);
  KeyValueStore::SetFloat("f", 0.5f);
  KeyValueStore::SetString("t", "es");
  // The text form follows the stored type. The float comes out as "0.5", without padding zeros,
  // and an absent key gives no value at all rather than an empty text.
  EXPECT_EQ(KeyValueStore::GetAsText("i"), "42");
  EXPECT_EQ(KeyValueStore::GetAsText("f"), "0.5");
  EXPECT_EQ(KeyValueStore::GetAsText("t"), "es");
  EXPECT_FALSE(KeyValueStore::GetAsText("none").has_value());
}

TEST_F(KeyValueStoreTest, AStoreAnotherProcessHoldsIsWaitedForAndNeverMovedAside) {
  KeyValueStore::SetInt("game_coins", 900);
  KeyValueStore::SetString("IDIOMA", "ca");
  const auto file = KeyValueStore::path();
  KeyValueStore::close();

  // Held for good: the game runs without moving or losing the other process's values.
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
  // The UPDATE changes no value but makes the holder write inside its transaction. In exclusive
  // locking mode a connection keeps its file locks even after COMMIT, so the file is free again
  // only once the holder is closed.
  ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET kind = kind",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  engine::Debug::clear();
  KeyValueStore::open(file);
  // This 5 may live in memory only. If it reached the file, the check for 900 further down would
  // fail.
  KeyValueStore::SetInt("game_coins", 5);
  EXPECT_EQ(logged("moved aside"), 0);
  EXPECT_EQ(logged("kept in memory only"), 1) << "one clear error";
  EXPECT_TRUE(asides(file).empty());
  KeyValueStore::close();
  ASSERT_EQ(sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(holder);
  KeyValueStore::open(file);
  EXPECT_EQ(KeyValueStore::GetInt("game_coins", 0), 900) << "the holder's committed values are kept";
  EXPECT_EQ(KeyValueStore::GetString("IDIOMA", ""), "ca");
  KeyValueStore::close();

  // Held for a moment: the open waits and then uses the file itself.
  ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET kind = kind",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // The thread takes the pointer by value and is the only user of the connection until the join.
  // It commits and closes after 2.5 seconds, so the open below has to wait about that long instead
  // of falling back to memory.
  std::thread release([holder] {
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
  });
  engine::Debug::clear();
  KeyValueStore::open(file);
  release.join();
  EXPECT_EQ(KeyValueStore::GetInt("game_coins", 0), 900);
  KeyValueStore::SetInt("game_coins", 901);
  KeyValueStore::close();
  // Opening once more proves that 901 came from the file and not from memory.
  KeyValueStore::open(file);
  EXPECT_EQ(KeyValueStore::GetInt("game_coins", 0), 901) << "writes reach the file again";
  EXPECT_EQ(logged("kept in memory only"), 0);
}

TEST_F(KeyValueStoreTest, EveryMoveAsideIsCheckedAndGetsANameOfItsOwn) {
  const auto file = KeyValueStore::path();
  KeyValueStore::close();
  for (int i = 0; i < 3; ++i) {
    // Each round damages the fresh store that the round before left under the same path.
    spoil(file);
    engine::Debug::clear();
    KeyValueStore::open(file);
    EXPECT_EQ(logged("moved aside"), 1);
    KeyValueStore::close();
  }
  // A name built from the time in whole seconds alone would collide here and lose a copy.
  EXPECT_EQ(asides(file).size(), 3u) << "three damaged copies within a second, none overwritten";

  // A file that cannot be opened is not moved, and the log says only that.
  engine::Debug::clear();
  KeyValueStore::open("/proc/self/cmdline");
  KeyValueStore::SetInt("x", 1);
  EXPECT_EQ(KeyValueStore::GetInt("x", 0), 1) << "the game still runs on memory";
  EXPECT_EQ(logged("moved aside"), 0);
  EXPECT_EQ(logged("kept in memory only"), 1);
  KeyValueStore::close();

  // A damaged file in a folder where nothing can be renamed (even by root).
  spoil(file);
  const int folder = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  int flags = 0;
  // The second half runs only if the flags could be read: it adds the immutable flag to them and
  // writes them back. Entries of an immutable folder cannot be renamed, added or removed, while
  // the contents of existing files can still change, so the file is damaged before this point.
  if (ioctl(folder, FS_IOC_GETFLAGS, &flags) != 0 || (flags |= FS_IMMUTABLE_FL, ioctl(folder, FS_IOC_SETFLAGS, &flags)) != 0) {
    ::close(folder);
    GTEST_SKIP() << "this file system or user cannot make a folder immutable";
  }
  engine::Debug::clear();
  KeyValueStore::open(file);
  KeyValueStore::SetInt("x", 2);
  // The value is kept in a variable so that the flag can be lifted before the checks. While it is
  // set, the folder cannot be emptied.
  const int got = KeyValueStore::GetInt("x", 0);
  KeyValueStore::close();
  flags &= ~FS_IMMUTABLE_FL;
  ioctl(folder, FS_IOC_SETFLAGS, &flags);
  ::close(folder);
  EXPECT_EQ(got, 2);
  EXPECT_EQ(logged("moved aside to"), 0) << "nothing moved, so the log does not say it did";
  EXPECT_EQ(logged("could not move it aside"), 1);
  // Still the three copies from the loop above; the failed move added none.
  EXPECT_EQ(asides(file).size(), 3u);
}

TEST_F(KeyValueStoreTest, ADamagedPageLosesOnlyTheValuesOnIt) {
  constexpr int kKeys = 600;
  // Each row carries about 50 bytes of text, so the 600 rows spread over many pages.
  for (int i = 0; i < kKeys; ++i) KeyValueStore::SetString("key" + std::to_string(i), "value " + std::to_string(i) + std::string(40, 'v'));
  KeyValueStore::SetInt("game_coins", 4321);
  KeyValueStore::SetFloat("volume", 0.25f);
  const auto file = KeyValueStore::path();
  KeyValueStore::close();  // the last connection folds the journal into the file
  // A filled write-ahead log could cover the page damaged below with a good copy. The size is
  // asked only if the file exists, because file_size throws for a missing one.
  ASSERT_FALSE(std::filesystem::exists(file.string() + "-wal") && std::filesystem::file_size(file.string() + "-wal") > 0);
  const auto size = std::filesystem::file_size(file);
  ASSERT_GE(size, 4096u * 12) << "enough pages to damage one in the middle";
  {
    // Opening for both reading and writing keeps the existing contents; an output-only stream
    // would truncate the file.
    std::fstream bytes(file, std::ios::binary | std::ios::in | std::ios::out);
    // Offset 24576 is the start of the seventh 4096-byte page, and the junk replaces exactly that
    // page.
    bytes.seekp(static_cast<std::streamoff>(4096 * 6));
    const std::string junk(4096, '\x5A');
    bytes.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  engine::Debug::clear();
  KeyValueStore::open(file);
  int kept = 0;
  for (int i = 0; i < kKeys; ++i) {
    const std::string key = "key" + std::to_string(i);
    if (!KeyValueStore::HasKey(key)) continue;
    ++kept;
    // A value that was kept must be whole; a partly rescued text fails here.
    EXPECT_EQ(KeyValueStore::GetString(key, ""), "value " + std::to_string(i) + std::string(40, 'v')) << key;
  }
  // Key and value take over 50 bytes a row, so one page holds fewer than 82 rows. The allowance of
  // 100 covers that, but not the loss of a second full page.
  EXPECT_GE(kept, kKeys - 100) << "only the rows of the damaged page may go";
  EXPECT_LT(kept + 1, kKeys + 1);
  EXPECT_EQ(logged("moved aside"), 1);
  EXPECT_EQ(asides(file).size(), 1u);
  // The first call takes the notice and clears it, so the second one returns false.
  EXPECT_TRUE(KeyValueStore::takeDamageNotice()) << "the game is told once";
  EXPECT_FALSE(KeyValueStore::takeDamageNotice());
  KeyValueStore::close();
  KeyValueStore::open(file);
  EXPECT_FALSE(KeyValueStore::takeDamageNotice()) << "the fresh store is sound";
  int again = 0;
  for (int i = 0; i < kKeys; ++i) again += KeyValueStore::HasKey("key" + std::to_string(i));
  EXPECT_EQ(again, kept) << "the kept values are on disk";
}

TEST_F(KeyValueStoreTest, AStoreWhoseTableHasAnotherShapeIsReplacedKeepingItsValues) {
  // Found by fuzzing: such a store ran in memory for good, so every later value was lost.
  const auto file = dataDir() / "shaped" / "settings.db";
  // A folder of its own keeps the count of moved stores at the end to this file's.
  std::filesystem::create_directories(file.parent_path());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // The third column is named "valuf", so statements that name the usual column fail although the
  // rows are sound. The kinds fit the reads below: 0 goes with the integer and 2 with the text.
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, valuf);"
                         "INSERT INTO prefs VALUES('game_coins', 0, 350), ('IDIOMA', 2, 'ca');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  engine::Debug::clear();
  KeyValueStore::open(file);
  EXPECT_EQ(KeyValueStore::GetInt("game_coins", 0), 350);
  EXPECT_EQ(KeyValueStore::GetString("IDIOMA", ""), "ca");
  KeyValueStore::SetInt("game_coins", 351);
  KeyValueStore::close();
  KeyValueStore::open(file);
  EXPECT_EQ(KeyValueStore::GetInt("game_coins", 0), 351) << "later values are kept on disk";
  // The log was last cleared before the first open, so this covers both opens.
  EXPECT_EQ(logged("kept in memory only"), 0);
  EXPECT_EQ(asides(file).size(), 1u);
}

TEST_F(KeyValueStoreTest, ADamagedKeyIndexIsFoundAtOpen) {
  // Found by fuzzing: the quick check passed this store, whose key index is damaged, and then
  // every write failed and every value read as absent.
  const auto file = dataDir() / "found" / "settings.db";
  std::filesystem::create_directories(file.parent_path());
  // Works on a copy, since opening the store replaces the damaged file and the sample must stay as
  // it is.
  std::filesystem::copy_file(KRASP_SOURCE_DIR "/tests/fuzz/regressions/settings_store/damaged-key-index.db", file);
  KeyValueStore::open(file);
  EXPECT_TRUE(KeyValueStore::takeDamageNotice());
  EXPECT_EQ(KeyValueStore::GetString("IDIOMA", ""), "ca") << "read from the table itself";
  KeyValueStore::SetString("IDIOMA", "fr");
  KeyValueStore::close();
  KeyValueStore::open(file);
  // The new value must come back after a reopen, which shows that writes work again and reach the
  // disk.
  EXPECT_EQ(KeyValueStore::GetString("IDIOMA", ""), "fr");
  EXPECT_EQ(asides(file).size(), 1u);
}

}  // namespace
