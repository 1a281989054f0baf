/*
 * Runs the Util helpers inside a small live scene and checks what they leave behind: objects found
 * by name or tag, log entries, the screen's sleep setting. The fixture registers the toast
 * template and a two-object scene, starts the engine and steps one frame. From then on time moves
 * only when a test steps frames, so delays are measured in simulated sixtieths of a second, not
 * wall time.
 */
#include "services/Util.h"

#include <gtest/gtest.h>

#include "platform/base/Debug.h"
#include "platform/device/Application.h"
#include "platform/device/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/sdk/PackageManager.h"
#include "platform/ui/Text.h"
#include "scenes/ToastTemplate.h"
#include "tests/support/TestEnvironment.h"

using namespace engine;

namespace {

class Timer : public Component {};

class UtilTest : public KraspTest {
 protected:
  void SetUp() override {
    KraspTest::SetUp();
    registerToastTemplate();
    SceneManager::registerScene("Utilities", [this](Scene& scene) {
      // The builder captures the fixture and fills timer_, so the pointer can be used only once
      // this scene has been built.
      timer_ = &scene.createRoot("Timer").AddComponent<Timer>();
      scene.createRoot("Labelled").AddComponent<Text>().text = "found";
    });
    Engine::start("Utilities");
    Engine::frame(1.0 / 60);
  }
  static void play(double seconds) {
    // Adding a half rounds to the nearest frame, so a product just under a whole number loses no
    // frame: 1.4 s gives 84.5, cut to 84 frames.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) Engine::frame(1.0 / 60);
  }
  static std::string toastText() {
    GameObject* label = GameObject::Find("TextToast");
    // An absent label reads as empty text, so a comparison with a real message fails instead of
    // dereferencing null.
    return label ? label->GetComponent<Text>()->text : "";
  }
  static void useAndroid(bool android) {
    // Works on a copy and changes the platform alone, which keeps the rest of the configuration as
    // it was.
    auto config = Application::config();
    config.platform = android ? RuntimePlatform::Android : RuntimePlatform::LinuxPlayer;
    Application::configure(config);
  }
  Timer* timer_ = nullptr;
};

TEST_F(UtilTest, OneToastAtATimeAndItLeavesAfterItsTime) {
  Util::showToast(timer_, "first", 1.5f);
  Util::showToast(timer_, "second", 1.5f);
  EXPECT_EQ(toastText(), "first");
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Toast").size(), 2u) << "the layer and the toast";
  play(1.4);
  EXPECT_EQ(toastText(), "first") << "the second request had no effect at all";
  // Brings the total to 96 frames, or 1.6 s, just past the 1.5 s the first toast was given.
  play(0.2);
  EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Toast").empty());
  EXPECT_EQ(GameObject::Find("CanvasToast"), nullptr);
  Util::showToast(timer_, "third", 1.0f);
  EXPECT_EQ(toastText(), "third");
}

TEST_F(UtilTest, AToastOutlivesAHiddenTimer) {
  Util::showToast(timer_, "stays", 0.5f);
  // Hiding the timer's object halts the countdown: the 2 s played next are four times the toast's
  // time, yet it stays.
  timer_->gameObject().SetActive(false);
  play(2);
  EXPECT_EQ(toastText(), "stays");
  Util::showToast(nullptr, "blocked", 0.5f);
  EXPECT_EQ(toastText(), "stays");
}

TEST_F(UtilTest, DelayedCallsNeverRunBeforeDelayActionReturns) {
  int calls = 0;
  Util::delayAction(timer_, 0, [&calls] { ++calls; });
  EXPECT_EQ(calls, 0);
  Engine::frame(1.0 / 60);
  EXPECT_EQ(calls, 1);
  // The checks bracket the delay: 24 frames (0.4 s) are too few, 36 (0.6 s) are enough.
  Util::delayAction(timer_, 0.5f, [&calls] { ++calls; });
  play(0.4);
  EXPECT_EQ(calls, 1);
  play(0.2);
  EXPECT_EQ(calls, 2);
  engine::Sequence unstarted = Util::delayAction(0, [&calls] { ++calls; });
  play(1);
  EXPECT_EQ(calls, 2) << "the returned sequence does not run until started";
  timer_->StartSequence(std::move(unstarted));
  Engine::frame(1.0 / 60);
  EXPECT_EQ(calls, 3);
}

TEST_F(UtilTest, FirstTimeFlagsArePerTag) {
  EXPECT_TRUE(Util::isFirtsTime("tutorial"));
  EXPECT_TRUE(Util::isFirtsTime("other"));
  Util::doneFirtsTime("tutorial");
  EXPECT_FALSE(Util::isFirtsTime("tutorial"));
  EXPECT_TRUE(Util::isFirtsTime("other"));
}

TEST_F(UtilTest, InstalledAppTestAsksThePackageManagerOnlyOnAndroid) {
  PackageManager::setInstalledPackages({"com.example.friend"});
  EXPECT_FALSE(Util::isAppIsntalled("com.orvel.krasp")) << "never installed off Android";
  useAndroid(true);
  // Drops earlier entries so that the three lookups below account for exactly three.
  Debug::clear();
  EXPECT_TRUE(Util::isAppIsntalled("com.orvel.krasp")) << "the game's own package is always there";
  EXPECT_TRUE(Util::isAppIsntalled("com.example.friend"));
  EXPECT_FALSE(Util::isAppIsntalled("com.example.stranger"));
  ASSERT_EQ(Debug::entries().size(), 3u);
  EXPECT_EQ(Debug::entries()[0].text, " ********LaunchOtherApp ");
}

TEST_F(UtilTest, ScreenSleepSwitch) {
  Util::screenOn();
  EXPECT_EQ(Screen::sleepTimeout(), Screen::NeverSleep);
  Util::screenOff();
  EXPECT_EQ(Screen::sleepTimeout(), 1);
}

TEST_F(UtilTest, TypedLookupByNameLogsWhatIsMissing) {
  Text* found = Util::findByNameAndObject<Text>("Labelled");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->text, "found");
  EXPECT_EQ(Util::findByNameAndObject<Timer>("Labelled"), nullptr) << "found, but without that component";
  // Clears whatever the lookups above logged, so the single entry expected belongs to the missing
  // name.
  Debug::clear();
  EXPECT_EQ(Util::findByNameAndObject<Text>("Nobody"), nullptr);
  ASSERT_EQ(Debug::entries().size(), 1u);
  EXPECT_EQ(Debug::entries()[0].severity, LogSeverity::Error);
  EXPECT_NE(Debug::entries()[0].text.find("Nobody"), std::string::npos);
}

}  // namespace
