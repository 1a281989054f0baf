/*
 * Checks the text and severity that Logs hands to Debug, the isDebug switch that silences it, and
 * the answers of the Platform queries. The log tests read back Debug::entries() by index and size,
 * so they rely on the list being empty when a test begins.
 */
#include "toolkit/Logs.h"

#include <gtest/gtest.h>

#include <list>
#include <string>

#include "platform/base/Debug.h"
#include "platform/device/Application.h"
#include "tests/support/TestEnvironment.h"
#include "toolkit/Platform.h"

using engine::Debug;
using engine::LogSeverity;

namespace {

class LogsTest : public KraspTest {
 protected:
  void TearDown() override {
    // The switch is static and outlives the fixture, so a test that turned it off would silence
    // logging in the tests that follow.
    Logs::isDebug = true;
    KraspTest::TearDown();
  }
};

TEST_F(LogsTest, SwitchOnWritesEachSeverityWithItsMarkers) {
  Logs::isDebug = true;
  Logs::info("i");
  Logs::debug("d");
  Logs::warn("w");
  Logs::error("e");
  // Unlike warnings and errors, an exception's text is written without colour tags.
  Logs::exception(std::runtime_error("boom"));
  const auto& entries = Debug::entries();
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0].text, "i");
  EXPECT_EQ(entries[1].text, "d");
  EXPECT_EQ(entries[2].severity, LogSeverity::Warning);
  EXPECT_EQ(entries[2].text, "<color=orange>w</color>");
  EXPECT_EQ(entries[3].severity, LogSeverity::Error);
  EXPECT_EQ(entries[3].text, "<color=red>e</color>");
  EXPECT_EQ(entries[4].severity, LogSeverity::Exception);
  EXPECT_EQ(entries[4].text, "boom");
}

TEST_F(LogsTest, SwitchOffWritesNothing) {
  Logs::isDebug = false;
  Logs::info("i");
  Logs::warn("w");
  Logs::error("x");
  Logs::exception(std::runtime_error("boom"));
  Logs::logList(std::vector<std::string>{"a"});
  EXPECT_TRUE(Debug::entries().empty());
}

// An empty list still writes its frame and a count of 0. The two calls use different containers
// and item types, and each list becomes one entry however many items it has.
TEST_F(LogsTest, LogListWritesOneEntryWithCountAndItems) {
  Logs::logList(std::list<int>{});
  Logs::logList(std::vector<std::string>{"en", "ca"});
  const auto& entries = Debug::entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].text, "-----------------\nCount items: 0\n-----------------");
  EXPECT_EQ(entries[1].text, "-----------------\nCount items: 2\nen\nca\n-----------------");
}

// The queries overlap: both osx-player and osx-editor also answer true to isIPhone, so code that
// branches on several of them has to mind the order of its checks.
TEST_F(LogsTest, PlatformQueriesForEverySimulatedPlatform) {
  struct Case {
    const char* name;
    bool android, iphone, osEditor, winEditor, editor;
  };
  const Case cases[] = {
      {"linux", false, false, false, false, false},       {"android", true, false, false, false, false},
      {"iphone", false, true, false, false, false},       {"osx-player", false, true, false, false, false},
      {"osx-editor", false, true, true, false, true},     {"windows-editor", false, false, false, true, true},
  };
  for (const auto& c : cases) {
    // Starts from the current configuration and changes the platform alone, so the other settings
    // stay as they were.
    engine::Application::Config config = engine::Application::config();
    // The result is dereferenced unchecked, so every name in the table must be one the parser
    // knows. An unknown name gives an empty optional, as the last check shows.
    config.platform = *engine::parseRuntimePlatform(c.name);
    engine::Application::configure(config);
    EXPECT_EQ(Platform::isAndroid(), c.android) << c.name;
    EXPECT_EQ(Platform::isIPhone(), c.iphone) << c.name;
    EXPECT_EQ(Platform::isOSEditor(), c.osEditor) << c.name;
    EXPECT_EQ(Platform::isWINEditor(), c.winEditor) << c.name;
    EXPECT_EQ(engine::Application::isEditor(), c.editor) << c.name;
  }
  EXPECT_FALSE(engine::parseRuntimePlatform("amiga").has_value());
}

}  // namespace
