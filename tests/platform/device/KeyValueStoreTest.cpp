#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "platform/base/Debug.h"
#include "platform/device/KeyValueStore.h"
#include "tests/support/TestEnvironment.h"

using engine::KeyValueStore;

namespace {

class KeyValueStoreTest : public KraspTest {};

TEST_F(KeyValueStoreTest, EachTypeReadsBackAndAbsentKeysGiveTheDefault) {
  EXPECT_EQ(KeyValueStore::GetInt("coins", 7), 7);
  EXPECT_FLOAT_EQ(KeyValueStore::GetFloat("first", 1.5f), 1.5f);
  EXPECT_EQ(KeyValueStore::GetString("lang", "en"), "en");
  EXPECT_FALSE(KeyValueStore::HasKey("coins"));

  KeyValueStore::SetInt("coins", -350);
  KeyValueStore::SetFloat("first", 1.7e9f);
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
  EXPECT_EQ(KeyValueStore::GetInt("MODE", 0), 0);
  EXPECT_FLOAT_EQ(KeyValueStore::GetFloat("MODE", 2.5f), 2.5f);
  EXPECT_EQ(KeyValueStore::GetString("IDIOMA", "en"), "en");
  KeyValueStore::SetInt("MODE", 3);
  EXPECT_EQ(KeyValueStore::GetInt("MODE", 0), 3) << "a write replaces the value and its type";
  EXPECT_EQ(KeyValueStore::GetString("MODE", "x"), "x");
}

TEST_F(KeyValueStoreTest, AWriteSurvivesTheProcessBeingKilledRightAfter) {
  auto file = KeyValueStore::path();
  KeyValueStore::close();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    KeyValueStore::open(file);
    KeyValueStore::SetInt("game_coins", 350);
    KeyValueStore::SetString("QUESTION_ACTUAL", "1;Q;a;b;c;d;0");
    raise(SIGKILL);
    _exit(0);
  }
  int status = 0;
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
    std::ofstream garbage(file, std::ios::binary | std::ios::trunc);
    garbage << "this is not a settings store, just text that fills the file up ";
    for (int i = 0; i < 200; ++i) garbage << "garbage ";
  }
  engine::Debug::clear();
  KeyValueStore::open(file);
  EXPECT_EQ(KeyValueStore::GetInt("kept", -1), -1) << "the old values are gone";
  KeyValueStore::SetInt("fresh", 2);
  EXPECT_EQ(KeyValueStore::GetInt("fresh", 0), 2) << "the fresh store works";
  bool logged = false;
  for (const auto& entry : engine::Debug::entries()) {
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
  EXPECT_EQ(KeyValueStore::GetAsText("i"), "42");
  EXPECT_EQ(KeyValueStore::GetAsText("f"), "0.5");
  EXPECT_EQ(KeyValueStore::GetAsText("t"), "es");
  EXPECT_FALSE(KeyValueStore::GetAsText("none").has_value());
}

}  // namespace
