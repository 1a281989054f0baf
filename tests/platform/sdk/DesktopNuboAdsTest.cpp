/*
 * Checks the desktop NuboAds through its listeners, whose callbacks are written as short lines
 * into the shared list `seen`. Initialisation comes first: a load made before it waits, while a
 * show made before it fails. A placement is then loaded, shown as a test page and spent, so it
 * needs another load before the next show. Banners follow their own path of load, show and hide,
 * and stay loaded while hidden. Answers arrive on later frames, so each step is followed by
 * frames() before `seen` is compared.
 */
#include "platform/sdk/DesktopNuboAds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Time.h"
#include "tests/platform/sdk/StandInFixture.h"

using namespace engine;

namespace {

class DesktopNuboAdsTest : public StandInFixture {
 protected:
  NuboAds& sdk() { return NuboAds::current(); }

  // The default id is one that initialisation accepts; the failure test passes "123", which is
  // refused. The callbacks capture the fixture and no locals, so they may run after this helper
  // has returned.
  void initialise(const std::string& gameId = "1000001") {
    NuboAds::InitializationListener listener;
    listener.onInitializationComplete = [this] { seen.push_back("initialised"); };
    listener.onInitializationFailed = [this](NuboAds::InitializationError error, const std::string&) {
      seen.push_back(std::string("initialisation failed ") + NuboAds::name(error));
    };
    sdk().initialize(gameId, true, listener);
  }
  void load(const std::string& placement) {
    NuboAds::LoadListener listener;
    listener.onAdLoaded = [this](const std::string& p) { seen.push_back("loaded " + p); };
    listener.onFailedToLoad = [this](const std::string& p, NuboAds::LoadError error, const std::string&) {
      // Writes down the name of the error code and drops the message, so the tests do not depend
      // on its wording.
      seen.push_back("failed " + p + " " + NuboAds::name(error));
    };
    sdk().load(placement, listener);
  }
  // Every outcome gets its own wording, so one comparison of `seen` covers which callbacks ran,
  // for which placement and in what order.
  void show(const std::string& placement) {
    NuboAds::ShowListener listener;
    listener.onShowFailure = [this](const std::string& p, NuboAds::ShowError error, const std::string&) {
      seen.push_back("show failed " + p + " " + NuboAds::name(error));
    };
    listener.onShowStart = [this](const std::string& p) { seen.push_back("started " + p); };
    listener.onShowClick = [this](const std::string& p) { seen.push_back("clicked " + p); };
    listener.onShowComplete = [this](const std::string& p, NuboAds::ShowCompletionState state) {
      seen.push_back("completed " + p + " " + NuboAds::name(state));
    };
    sdk().show(placement, listener);
  }

  // Filled in the order the callbacks run. Tests clear it between phases, so that later
  // comparisons leave out the setup.
  std::vector<std::string> seen;
};

TEST_F(DesktopNuboAdsTest, ALoadIssuedBeforeInitialisationWaitsForIt) {
  load("Interstitial_Android");
  frames(5);
  EXPECT_TRUE(seen.empty()) << "a load answered before the SDK was initialised";
  initialise();
  EXPECT_TRUE(seen.empty()) << "initialisation completed inside the call";
  // Two frames give initialisation time to complete and the waiting load time to be answered after
  // it.
  frames(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"initialised", "loaded Interstitial_Android"}));
  initialise();
  frames(1);
  // The earlier load is not answered again, or its line would now be the last one.
  EXPECT_EQ(seen.back(), "initialised") << "a second initialisation completes again";
}

TEST_F(DesktopNuboAdsTest, InitialisationFailsForABadGameIdOrAsAnswered) {
  initialise("123");
  frames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"initialisation failed INVALID_ARGUMENT"}));
  // After a failed initialisation a load gets no answer at all, not even a failure, so the count
  // stays at 1.
  load("Interstitial_Android");
  frames(3);
  EXPECT_EQ(seen.size(), 1u) << "loads wait while the SDK is not initialised";

  seen.clear();
  // The game id is acceptable this time, so the failure comes from the setting alone and carries a
  // different code.
  StandInAnswers::set("nubo.init", "internal");
  initialise();
  frames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"initialisation failed INTERNAL_ERROR"}));
}

TEST_F(DesktopNuboAdsTest, LoadFailuresCarryTheirErrorCode) {
  // Without this the loads would wait and leave nothing to compare.
  initialise();
  frames(1);
  seen.clear();
  for (const char* answer : {"nofill", "timeout", "internal"}) {
    // The setting is changed before each load and a frame run after it, so each load is answered
    // before the next setting replaces it.
    StandInAnswers::set("nubo.interstitial", answer);
    load("Interstitial_Android");
    frames(1);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"failed Interstitial_Android NO_FILL", "failed Interstitial_Android TIMEOUT",
                                            "failed Interstitial_Android INTERNAL_ERROR"}));
  EXPECT_EQ(Outbox::find("NuboAds.failedToLoad")[0].args[1], "NO_FILL");
}

TEST_F(DesktopNuboAdsTest, AShownPlacementIsATestPageAndIsSpentAfterwards) {
  // Unlike a load, a show made too early is not kept for later: it fails with a code of its own.
  show("Interstitial_Android");
  frames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"show failed Interstitial_Android NOT_INITIALIZED"}));
  seen.clear();
  initialise();
  load("Interstitial_Android");
  frames(2);
  seen.clear();
  show("Interstitial_Android");
  frames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"started Interstitial_Android"}));
  ASSERT_TRUE(shown("TestInterstitial"));
  const double before = Time::time();
  frames(10);
  EXPECT_EQ(Time::time(), before) << "the game runs beneath the ad";
  tap("ButtonAdContent");
  // The click and the close get a frame each, and the final list shows the click reported before
  // the completion.
  frames(1);
  tap("ButtonCloseAd");
  frames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"started Interstitial_Android", "clicked Interstitial_Android",
                                            "completed Interstitial_Android COMPLETED"}));
  EXPECT_FALSE(shown("TestInterstitial"));

  show("Interstitial_Android");
  frames(1);
  EXPECT_EQ(seen.back(), "show failed Interstitial_Android NOT_READY") << "a shown placement must load again";
}

TEST_F(DesktopNuboAdsTest, ShowFailuresFollowTheAnswer) {
  initialise();
  frames(1);
  for (const char* answer : {"noconnection", "internal", "notready"}) {
    // Each round loads again, so the test does not depend on whether a failed show spends the
    // placement. In the last round the setting gives NOT_READY although a load has just been made.
    load("Interstitial_Android");
    frames(1);
    StandInAnswers::set("nubo.interstitialShow", answer);
    show("Interstitial_Android");
    frames(1);
  }
  std::vector<std::string> failures;
  // Read from the Outbox because `seen` also holds the lines of initialisation and loading.
  for (const auto& entry : Outbox::find("NuboAds.showFailure")) failures.push_back(entry.args[1]);
  EXPECT_EQ(failures, (std::vector<std::string>{"NO_CONNECTION", "INTERNAL_ERROR", "NOT_READY"}));
  EXPECT_FALSE(shown("TestInterstitial"));
}

TEST_F(DesktopNuboAdsTest, MetaDataIsKeptByCategoryAndRecorded) {
  MetaData gdpr("gdpr");
  gdpr.Set("consent", "true");
  sdk().setMetaData(gdpr);
  // Reading the stored values back is done on the desktop class, so the current service has to be
  // cast before it can be asked.
  auto* desktop = dynamic_cast<DesktopNuboAds*>(&sdk());
  ASSERT_NE(desktop, nullptr);
  ASSERT_TRUE(desktop->metaData("gdpr"));
  EXPECT_EQ(desktop->metaData("gdpr")->at("consent"), "true");
  // A category that was not set gives an empty result, not an empty set of values.
  EXPECT_FALSE(desktop->metaData("privacy"));
  EXPECT_EQ(Outbox::find("NuboAds.setMetaData")[0].args, (std::vector<std::string>{"gdpr", "consent=true"}));
}

TEST_F(DesktopNuboAdsTest, TheBannerLoadsShowsAtTheBottomCentreAndHidesWithoutBeingDestroyed) {
  initialise();
  frames(1);
  NuboAds::BannerLoadOptions loading;
  loading.loadCallback = [this] { seen.push_back("banner loaded"); };
  loading.errorCallback = [this](const std::string& message) { seen.push_back("banner error " + message); };
  NuboAds::BannerShowOptions showing;
  showing.showCallback = [this] { seen.push_back("banner shown"); };
  showing.hideCallback = [this] { seen.push_back("banner hidden"); };
  showing.clickCallback = [this] { seen.push_back("banner clicked"); };

  sdk().bannerSetPosition(NuboAds::BannerPosition::BottomCenter);
  sdk().bannerLoad("Banner_Android", loading);
  frames(1);
  sdk().bannerShow("Banner_Android", showing);
  frames(1);
  ASSERT_TRUE(shown("TestBanner"));
  Rect rect = find("TestBanner/Strip")->transform().worldRect();
  EXPECT_FLOAT_EQ(rect.y, 0) << "at the bottom";
  // The canvas is 1080 units wide, so its middle is at 540.
  EXPECT_FLOAT_EQ(rect.x + rect.width / 2, 540) << "in the centre";
  EXPECT_LT(rect.width, 1080) << "narrower than the screen";
  tap("TestBanner/Strip");
  frames(1);
  sdk().bannerHide();
  frames(1);
  EXPECT_FALSE(shown("TestBanner"));
  // There is no second load here. The list below confirms it: "banner loaded" appears once and
  // "banner shown" twice.
  sdk().bannerShow("Banner_Android", showing);
  frames(1);
  EXPECT_TRUE(shown("TestBanner")) << "a hidden banner stays loaded";
  EXPECT_EQ(seen, (std::vector<std::string>{"initialised", "banner loaded", "banner shown", "banner clicked",
                                            "banner hidden", "banner shown"}));

  StandInAnswers::set("nubo.banner", "nofill");
  sdk().bannerLoad("Banner_iOS", loading);
  frames(1);
  // A banner error comes as text without a code, so the whole message is compared, including the
  // placement it names.
  EXPECT_EQ(seen.back(), "banner error No fill for banner placement Banner_iOS.");
}

}  // namespace
