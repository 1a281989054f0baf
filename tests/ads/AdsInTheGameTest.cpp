// The ads and the consent flow in the shipped scenes, played as the scripted driver plays.
#include <gtest/gtest.h>

#include <chrono>

#include "ads/AdmobSmall.h"
#include "ads/FullBanner.h"
#include "core/GameControlPrefs.h"
#include "platform/base/Outbox.h"
#include "platform/device/Application.h"
#include "platform/device/KeyValueStore.h"
#include "platform/device/WallClock.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/sdk/StandInAnswers.h"
#include "tests/support/MainSceneTest.h"
#include "toolkit/Logs.h"

using namespace engine;

namespace {

// Plays the shipped scenes by clicks and keys, with ad answers that take time. Two clocks matter:
// frames move game and unscaled time, while the pause between ads follows the held wall clock,
// which a test moves by hand.
class AdsInTheGameTest : public MainSceneTest {
 protected:
  void SetUp() override {
    MainSceneTest::SetUp();
    // A fresh installation on an Android phone: the consent stand-in asks.
    StandInAnswers::reset();
    // Forms and ads answer after 0.2 s, so the 0.5 s waits in these tests leave room for an answer
    // to arrive.
    StandInAnswers::set("latency", "0.2");
    WallClock::hold(WallClock::parse("2027-03-01T10:00:00Z"));
    Application::Config config = Application::config();
    config.platform = RuntimePlatform::Android;
    Application::configure(config);
  }
  /// Runs frames for `seconds` of real time (game time may stand still beneath an ad).
  void wait(double seconds) {
    // Unscaled time is used because game time stops beneath an ad and the loop would then never
    // end. The small subtraction keeps rounding in the summed frame times from costing one more
    // frame.
    const double until = Time::unscaledTime() + seconds - 1e-9;
    while (Time::unscaledTime() < until) frames(1);
  }
  // The first wait lets the form appear; the second lets the ads that start on consent load before
  // the test goes on.
  void acceptConsent() {
    wait(0.5);
    ASSERT_TRUE(active("ConsentForm")) << "the consent form comes first";
    click("ButtonConsentAccept");
    wait(0.5);
  }
  /// A Krasp run that ends at its first bomb, by cutting the right wire.
  void loseARun() {
    // Makes the helper repeatable: after an earlier run it leaves the finish screen, and from the
    // main menu it picks the mode. When neither screen is showing, both clicks are skipped.
    if (SceneManager::activeSceneName() == "FinishScene") click("ButtonNext");
    if (active("CanvasMainMenu")) click("ButtonModeKrasp");
    wait(1.6);
    click("ButtonAnswer" + std::to_string(rightWire()));
    wait(4);
    ASSERT_EQ(SceneManager::activeSceneName(), "FinishScene");
  }
  // Counts ads that really opened, on either network, and not requests to show one.
  static std::size_t interstitials() {
    return Outbox::find("MobileAds.Interstitial.fullScreenContentOpened").size() +
           Outbox::find("NuboAds.showStart").size();
  }
};

TEST_F(AdsInTheGameTest, TheConsentFormComesFirstAndAfterItABannerAndAnInterstitialPacedByTheClock) {
  startGame();
  EXPECT_FALSE(active("TestBanner"));
  acceptConsent();
  EXPECT_EQ(KeyValueStore::GetInt("IsConsentForm", 0), 1);
  EXPECT_TRUE(active("TestBanner")) << "a banner after consent";
  EXPECT_TRUE(AdmobSmall::isLoaded) << "the first network's banner";

  loseARun();
  EXPECT_TRUE(active("TestInterstitial")) << "an interstitial at the end of the run";
  EXPECT_EQ(interstitials(), 1u);
  // Game time is compared exactly, which works because it must not move at all while the ad is
  // open.
  const double frozen = Time::time();
  wait(1);
  EXPECT_EQ(Time::time(), frozen) << "the finish screen waits beneath the ad";
  click("ButtonCloseAd");
  wait(0.5);
  EXPECT_FALSE(active("TestInterstitial"));
  EXPECT_GT(Time::time(), frozen) << "the game goes on";
  EXPECT_TRUE(active("TestBanner")) << "the banner stays on the finish screen";

  // The clock is now 30 s past the first show, so 50 s of the 80 s pause remain. The run itself
  // adds nothing, as the wall clock is held.
  WallClock::advance(std::chrono::seconds(30));
  loseARun();
  EXPECT_FALSE(active("TestInterstitial")) << "another interstitial 30 s after the last";
  EXPECT_EQ(interstitials(), 1u);

  // 30 + 51 = 81 s since the show, one second past the pause.
  WallClock::advance(std::chrono::seconds(51));
  loseARun();
  EXPECT_TRUE(active("TestInterstitial")) << "the pause of 80 s is over";
  // The ad has to swallow the key: the scene check below would fail if the finish screen had acted
  // on it too.
  key("escape");
  wait(0.2);
  EXPECT_FALSE(active("TestInterstitial")) << "the back key closes the ad";
  EXPECT_EQ(SceneManager::activeSceneName(), "FinishScene") << "and the game did not see it";
  click("ButtonNext");
  wait(2);
  EXPECT_EQ(SceneManager::activeSceneName(), "MainScene");
  EXPECT_TRUE(active("Canvas/Frame/CanvasGame")) << "play goes on";
}

TEST_F(AdsInTheGameTest, EnteringTheLevelsShowsOneInterstitialAProcess) {
  startGame();
  acceptConsent();
  click("ButtonLevels");
  wait(0.2);
  EXPECT_TRUE(active("TestInterstitial"));
  click("ButtonCloseAd");
  wait(0.5);
  // The second visit happens in the same process, so the once-per-process request is refused
  // whatever the clock says.
  click("ButtonBackMenu");
  click("ButtonLevels");
  wait(0.5);
  EXPECT_FALSE(active("TestInterstitial"));
  EXPECT_EQ(interstitials(), 1u);
}

TEST_F(AdsInTheGameTest, ThePlainDesktopShowsNoBannerAndFallsBackToTheSecondNetwork) {
  Application::Config config = Application::config();
  // Replaces the Android platform chosen in `SetUp`, and has to happen before `startGame` so that
  // the ads see it from the start.
  config.platform = RuntimePlatform::LinuxPlayer;
  Application::configure(config);
  startGame();
  acceptConsent();
  wait(1);
  EXPECT_FALSE(active("TestBanner")) << "no banner unit on this platform";
  loseARun();
  EXPECT_TRUE(active("TestInterstitial"));
  EXPECT_EQ(Outbox::find("NuboAds.showStart").size(), 1u) << "the second network's placement";
  // The second network's pause is 120 s, against 80 s for the first. The difference is exact
  // because the held clock has not moved since the show.
  EXPECT_EQ(FullBanner::nextTimeAd - WallClock::now(), std::chrono::seconds(120));
}

TEST_F(AdsInTheGameTest, TheDebugSwitchKeepsBannersOff) {
  Application::Config config = Application::config();
  // The switch is set through the configuration because starting the game overwrites
  // `Logs::isDebug`, as the next test shows.
  config.debug = true;
  Application::configure(config);
  startGame();
  EXPECT_TRUE(Logs::isDebug);
  acceptConsent();
  wait(1);
  EXPECT_FALSE(active("TestBanner"));
  EXPECT_TRUE(Outbox::find("MobileAds.Banner.create").empty());
}

TEST_F(AdsInTheGameTest, TheShippedGameStartsWithTheDebugSwitchOff) {
  // Starts from the opposite value, so the test passes only if starting the game writes the flag.
  Logs::isDebug = true;
  startGame();
  EXPECT_FALSE(Logs::isDebug);
}

}  // namespace
