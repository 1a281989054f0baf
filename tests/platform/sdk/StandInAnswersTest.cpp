#include "platform/sdk/StandInAnswers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/HeadlessBackend.h"
#include "platform/shell/Driver.h"
#include "platform/shell/GameLoop.h"
#include "tests/support/TestEnvironment.h"

using namespace engine;

namespace {

class StandInAnswersTest : public KraspTest {
 protected:
  // Without the reset, a value left by an earlier test would break the check of the defaults.
  void SetUp() override {
    KraspTest::SetUp();
    StandInAnswers::reset();
  }
  // Each call overwrites the same file, so a path from an earlier call then leads to the new text.
  // The stream is closed before the path is returned.
  std::filesystem::path write(const std::string& text) {
    auto file = dataDir() / "answers.conf";
    std::ofstream(file) << text;
    return file;
  }
};

TEST_F(StandInAnswersTest, EveryKeyStartsAtItsDefaultAndTakesOnlyItsValues) {
  // Guards the loop below, which would pass without checking anything if the list were empty.
  ASSERT_GE(StandInAnswers::keys().size(), 10u);
  for (const auto& key : StandInAnswers::keys()) {
    EXPECT_EQ(StandInAnswers::get(key.name), key.defaultValue) << key.name;
    // set() gives back nothing on success and a message on refusal, so an empty result here means
    // the value was taken.
    EXPECT_EQ(StandInAnswers::set(key.name, key.defaultValue), std::nullopt) << key.name << " refuses its default";
    EXPECT_NE(StandInAnswers::set(key.name, "sometimes"), std::nullopt) << key.name << " took a made-up value";
    EXPECT_EQ(StandInAnswers::get(key.name), key.defaultValue) << key.name << " changed on a refused value";
  }
  // An unknown key is treated differently by the two calls: reading it throws, setting it returns
  // a message.
  EXPECT_THROW(StandInAnswers::get("admob.everything"), std::out_of_range);
  EXPECT_EQ(StandInAnswers::set("admob.everything", "fill"), "no stand-in answer named admob.everything");
}

TEST_F(StandInAnswersTest, PaidValuesAndLatencyAreChecked) {
  struct Case {
    const char* key;
    const char* value;
    bool taken;
  };
  // A paid value is "none" or a whole amount with a currency code, so a missing currency, a minus
  // sign and a fraction are refused. For the latency, 0 is allowed and 11 is too long.
  const Case cases[] = {
      {"admob.paid", "1200 EUR", true}, {"admob.paid", "none", true},      {"admob.paid", "1200", false},
      {"admob.paid", "-5 EUR", false},  {"admob.paid", "12 euro", false},  {"admob.paid", "12.5 EUR", false},
      {"latency", "0", true},           {"latency", "2.5", true},          {"latency", "-1", false},
      {"latency", "11", false},         {"latency", "soon", false},        {"latency", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(!StandInAnswers::set(c.key, c.value).has_value(), c.taken) << c.key << " " << c.value;
  }
  StandInAnswers::set("latency", "2.5");
  EXPECT_DOUBLE_EQ(StandInAnswers::latency(), 2.5);
}

TEST_F(StandInAnswersTest, AFileSetsAnswersAndNamesTheLineOfABadOne) {
  // The comment line and the blank line are passed over, and the spaces around "=" are not part of
  // the key or value.
  StandInAnswers::load(write("# how the stand-ins answer\nadmob.interstitial = nofill\n\nconsent.required = no\n"));
  EXPECT_EQ(StandInAnswers::get("admob.interstitial"), "nofill");
  EXPECT_EQ(StandInAnswers::get("consent.required"), "no");

  try {
    StandInAnswers::load(write("nubo.banner = fill\nnubo.init = maybe\n"));
    // Reached only if load() did not throw. FAIL returns from the test and throws nothing, so the
    // catch below does not swallow it.
    FAIL() << "a refused value was taken";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("answers.conf:2: nubo.init takes ok|internal|invalid"), std::string::npos)
        << e.what();
  }
  EXPECT_THROW(StandInAnswers::load(write("colour = red\n")), std::invalid_argument);
  // A file that cannot be found throws another type than a bad line, so a caller can tell them
  // apart.
  EXPECT_THROW(StandInAnswers::load(dataDir() / "missing.conf"), std::runtime_error);
}

TEST_F(StandInAnswersTest, TheDriverListsReadsAndSetsAnswers) {
  SceneManager::registerScene("Empty", [](Scene& scene) { scene.createRoot("Root"); });
  Engine::start("Empty");
  // Declared before the loop and the driver that use it, so it is destroyed after both.
  HeadlessBackend backend;
  GameLoop loop(backend);
  Driver driver(loop, &backend);
  auto list = driver.execute("sdk");
  // The first line of the answer is the number of keys, which accounts for the extra one.
  ASSERT_EQ(list.size(), StandInAnswers::keys().size() + 1);
  EXPECT_EQ(list[0], std::to_string(StandInAnswers::keys().size()));
  EXPECT_EQ(list[1], "consent.required yes");
  // Everything after the key is one value, so the space in "1200 EUR" needs no quotes.
  EXPECT_EQ(driver.execute("sdk admob.paid 1200 EUR"), std::vector<std::string>{"ok"});
  EXPECT_EQ(driver.execute("sdk admob.paid"), std::vector<std::string>{"1200 EUR"});
  EXPECT_EQ(driver.execute("sdk admob.banner sometimes"),
            std::vector<std::string>{"error: bad argument: admob.banner takes fill|nofill|network|internal|invalid"});
  EXPECT_EQ(driver.execute("sdk colour"), std::vector<std::string>{"error: no stand-in answer named colour"});
}

}  // namespace
