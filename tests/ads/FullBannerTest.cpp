/*
 * Checks when an interstitial may be shown, which network supplies it and what is loaded
 * afterwards. The first network is preferred, the second stands in when the first has nothing
 * ready, and a show moves `nextTimeAd` forward and sets `isShowed`. Those values and the instance
 * are static, so they outlive a scene. Shown ads are spent: to show the first network's again, a
 * test closes the ad, loads a new one and runs a frame for the answer. The wall clock is held, so
 * pauses can be checked to the second.
 */
#include "ads/FullBanner.h"

#include <gtest/gtest.h>

#include "platform/device/KeyValueStore.h"
#include "platform/sdk/NuboAds.h"
#include "tests/ads/AdsFixture.h"

using namespace engine;
using std::chrono::seconds;

namespace {

class FullBannerTest : public AdsFixture {
 protected:
  /// A scene with the interstitials, their loads done; the second network is initialised
  /// first when asked, as the banner component does.
  void startWithAds(bool secondNetwork = false) {
    // Consent comes first because the component loads its ads on creation only when consent is
    // stored.
    allowAds();
    open("Ads", addFullBanner);
    if (secondNetwork) NuboAds::current().initialize("1000001", true, {});
    // Lets the answers to the loads arrive, so that a test begins with ads ready or with their
    // failures logged.
    frames(2);
    ASSERT_TRUE(FullBanner::instance);
  }
  // Holding an ad is not enough: a spent one stays in `interstitial` until the next load but can
  // no longer be shown.
  static bool firstNetworkReady() {
    return FullBanner::instance->interstitial && FullBanner::instance->interstitial->canShowAd();
  }
};

TEST_F(FullBannerTest, AFreshProcessStartsWithNoPauseAndNothingShown) {
  // The earliest possible time point means that no pause is running, so no separate "never shown"
  // flag is needed.
  EXPECT_EQ(FullBanner::nextTimeAd, WallClock::TimePoint::min());
  EXPECT_FALSE(FullBanner::isShowed);
  EXPECT_FALSE(FullBanner::isNuboLoad);
  EXPECT_TRUE(FullBanner::HaPassatTemps()) << "the first paced request always passes the time test";
}

TEST_F(FullBannerTest, TheFirstPacedRequestShowsTheLoadedAdAndPausesEightySeconds) {
  startWithAds();
  ASSERT_TRUE(firstNetworkReady());
  FullBanner::showInterstitial();
  EXPECT_EQ(count("MobileAds.Interstitial.show"), 1u);
  // The pause counts from the moment the show is issued: the clock and the flag have moved before
  // the frame in which the ad appears.
  EXPECT_EQ(FullBanner::nextTimeAd, kStart + seconds(80));
  EXPECT_TRUE(FullBanner::isShowed);
  frames(1);
  EXPECT_TRUE(shown("TestInterstitial"));
  EXPECT_TRUE(logged("Interstitial ad full screen content opened."));
  // Nothing persists: a restart paces afresh.
  EXPECT_FALSE(KeyValueStore::HasKey("nextTimeAd"));
}

TEST_F(FullBannerTest, APacedRequestThirtySecondsLaterDoesNothingAndLoadsNothing) {
  startWithAds();
  FullBanner::showInterstitial();
  frames(1);
  tap("ButtonCloseAd");
  frames(1);
  // 30 s into the 80 s pause, 50 s are left.
  advanceClock(30);
  Outbox::clear();
  FullBanner::showInterstitial();
  frames(2);
  // The whole Outbox must stay empty, so the time test has to come before any call to either SDK.
  // The message reads `front()` only when the check fails, and then there is an entry to read.
  EXPECT_TRUE(Outbox::entries().empty()) << Outbox::entries().front().toLine();
  EXPECT_EQ(FullBanner::nextTimeAd, kStart + seconds(80));

  // 30 + 51 = 81 s, so the pause is over. The ad shown earlier is spent, and this request can only
  // start a load; a later one could show it.
  advanceClock(51);
  FullBanner::showInterstitial();
  EXPECT_EQ(count("MobileAds.Interstitial.load"), 1u) << "the spent ad is replaced once the pause is over";
  EXPECT_EQ(count("MobileAds.Interstitial.show"), 0u) << "the new ad is not ready at once";
}

TEST_F(FullBannerTest, TheTimeTestWritesItsReckoningToTheDebugLog) {
  Logs::isDebug = true;
  // The logged value is the current time minus `nextTimeAd`: 50 s ahead gives -50.000, and after
  // moving 51 s it gives 1.000.
  FullBanner::nextTimeAd = kStart + seconds(50);
  EXPECT_FALSE(FullBanner::HaPassatTemps());
  EXPECT_TRUE(logged("Sha de mostrar anunci: False tempspassat: -50.000"));
  advanceClock(51);
  EXPECT_TRUE(FullBanner::HaPassatTemps());
  EXPECT_TRUE(logged("Sha de mostrar anunci: True tempspassat: 1.000"));
  // Now `nextTimeAd` equals the current time. The difference is 0 and the test still says no, so
  // the comparison is strict.
  FullBanner::nextTimeAd = kStart + seconds(51);
  EXPECT_FALSE(FullBanner::HaPassatTemps()) << "the pause must be over, not just reached";
}

TEST_F(FullBannerTest, NothingLoadedAnywhereShowsNothingMovesNothingAndStartsALoad) {
  StandInAnswers::set("admob.interstitial", "nofill");
  StandInAnswers::set("nubo.interstitial", "nofill");
  // The second network is initialised as well, so both loads are really attempted and both
  // failures reach the log.
  startWithAds(true);
  EXPECT_TRUE(logged("Interstitial ad failed to load an ad with error : Code: NO_FILL, Message: No ad to show."));
  EXPECT_TRUE(logged("Error loading Ad Unit: Interstitial_Android - NO_FILL - No fill for placement Interstitial_Android."));
  Outbox::clear();
  FullBanner::showInterstitial();
  // The clock and the flag move only when a show is issued. A request that finds nothing must not
  // start a pause, or the player would wait for an ad that was never there.
  EXPECT_EQ(FullBanner::nextTimeAd, WallClock::TimePoint::min());
  EXPECT_FALSE(FullBanner::isShowed);
  EXPECT_EQ(count("MobileAds.Interstitial.load"), 1u);
  EXPECT_EQ(count("MobileAds.Interstitial.show") + count("NuboAds.show"), 0u);
}

TEST_F(FullBannerTest, TheSecondNetworkStandsInWhenTheFirstHasNothingAndPausesTwoMinutes) {
  StandInAnswers::set("admob.interstitial", "network");
  startWithAds(true);
  ASSERT_TRUE(FullBanner::isNuboLoad);
  // With the first network empty and the second loaded, the show below can only come from the
  // fallback.
  ASSERT_FALSE(firstNetworkReady());
  Outbox::clear();
  FullBanner::showInterstitial();
  EXPECT_EQ(count("NuboAds.show"), 1u);
  EXPECT_EQ(count("MobileAds.Interstitial.load"), 1u) << "the first network loads again at once";
  // A fallback show pauses for 120 s instead of 80 s.
  EXPECT_EQ(FullBanner::nextTimeAd, kStart + seconds(120));
  EXPECT_TRUE(FullBanner::isShowed);
  EXPECT_TRUE(logged("Showing Ad: Interstitial_Android"));
  frames(1);
  ASSERT_TRUE(shown("TestInterstitial"));
  tap("ButtonCloseAd");
  frames(1);
  EXPECT_TRUE(FullBanner::isNuboLoad) << "a shown placement leaves the flag set";
  EXPECT_EQ(count("NuboAds.load"), 0u) << "a successful show starts no load";

  // The next fallback shows again, the stand-in finds the placement spent, and the failure
  // clears the flag and reloads at once.
  advanceClock(121);
  // 121 s have passed, so the 120 s pause is over. The first network keeps failing, and the flag
  // left set by the last show sends the request to the spent placement.
  FullBanner::showInterstitial();
  frames(1);
  EXPECT_TRUE(logged("Error showing Ad Unit Interstitial_Android: NOT_READY - Placement Interstitial_Android is not ready."));
  EXPECT_EQ(count("NuboAds.load"), 1u);
  // The answer to the reload arrives in this frame and sets the flag again.
  frames(1);
  EXPECT_TRUE(FullBanner::isNuboLoad);
}

TEST_F(FullBannerTest, TheFirstNetworkHasPriorityOverALoadedSecondNetwork) {
  startWithAds(true);
  // Makes sure the second network could have shown an ad, so that its zero count below is a matter
  // of priority.
  ASSERT_TRUE(FullBanner::isNuboLoad);
  FullBanner::showInterstitial();
  EXPECT_EQ(count("MobileAds.Interstitial.show"), 1u);
  EXPECT_EQ(count("NuboAds.show"), 0u);
}

TEST_F(FullBannerTest, TheOncePerProcessRequestShowsAtMostOnceWhateverTheClock) {
  startWithAds();
  FullBanner::showInterstitialOneTime();
  EXPECT_EQ(count("MobileAds.Interstitial.show"), 1u);
  EXPECT_EQ(FullBanner::nextTimeAd, kStart + seconds(80)) << "it moves the clock like any show";
  frames(1);
  tap("ButtonCloseAd");
  // Replaces the spent ad. With a ready ad and 500 s on the clock, neither a missing ad nor the
  // pause can explain the refusal that follows; only `isShowed` can.
  FullBanner::instance->LoadAds();
  frames(1);
  ASSERT_TRUE(firstNetworkReady());
  advanceClock(500);
  FullBanner::showInterstitialOneTime();
  EXPECT_EQ(count("MobileAds.Interstitial.show"), 1u) << "a second once-per-process interstitial";
}

TEST_F(FullBannerTest, NoOncePerProcessAdAfterAPacedOneAndNoPacedAdSoonAfterIt) {
  startWithAds();
  FullBanner::showInterstitial();
  frames(1);
  tap("ButtonCloseAd");
  // A fresh ad is made ready first, so the refusal below comes from the paced show having set
  // `isShowed`.
  FullBanner::instance->LoadAds();
  frames(1);
  FullBanner::showInterstitialOneTime();
  EXPECT_EQ(count("MobileAds.Interstitial.show"), 1u) << "a paced interstitial was already issued";

  // The other way round, in the same process: the once-per-process ad blocks a paced one
  // for 80 seconds.
  FullBanner::isShowed = false;
  // Together with the flag reset above, this restores the values of a fresh process, so the
  // opposite order can be played in the same test.
  FullBanner::nextTimeAd = WallClock::TimePoint::min();
  FullBanner::showInterstitialOneTime();
  EXPECT_EQ(count("MobileAds.Interstitial.show"), 2u);
  frames(1);
  tap("ButtonCloseAd");
  FullBanner::instance->LoadAds();
  frames(1);
  // 60 s is still inside the 80 s pause, with 20 s to go, and a new ad is ready, so only the clock
  // holds the paced request back.
  advanceClock(60);
  FullBanner::showInterstitial();
  EXPECT_EQ(count("MobileAds.Interstitial.show"), 2u);
}

TEST_F(FullBannerTest, WithoutConsentNothingLoadsOrShowsUntilTheFlowCallsLoadAds) {
  open("Ads", addFullBanner);
  // The second network is initialised on purpose: the absence of loads then comes from the missing
  // consent.
  NuboAds::current().initialize("1000001", true, {});
  frames(2);
  EXPECT_EQ(count("MobileAds.Interstitial.load") + count("NuboAds.load"), 0u) << "a load before consent";
  FullBanner::showInterstitial();
  FullBanner::showInterstitialOneTime();
  frames(1);
  EXPECT_EQ(count("MobileAds.Interstitial.show") + count("NuboAds.show"), 0u);
  EXPECT_FALSE(FullBanner::isShowed);
  EXPECT_EQ(FullBanner::nextTimeAd, WallClock::TimePoint::min());

  allowAds();
  // Granting consent loads nothing by itself; the component had its chance at creation, so
  // `LoadAds` has to be called again.
  FullBanner::instance->LoadAds();
  EXPECT_EQ(count("MobileAds.Interstitial.load"), 1u);
  EXPECT_EQ(count("NuboAds.load"), 1u);
  frames(1);
  FullBanner::showInterstitial();
  EXPECT_EQ(count("MobileAds.Interstitial.show"), 1u);
}

TEST_F(FullBannerTest, ConsentWithdrawnInTheStoreStopsTheShowStep) {
  startWithAds();
  // Consent is withdrawn in the store after the ad has loaded, so the show step has to read the
  // stored value each time and not rely on having loaded.
  KeyValueStore::SetInt("IsConsentForm", 0);
  FullBanner::showInterstitial();
  EXPECT_EQ(count("MobileAds.Interstitial.show"), 0u);
  // Asking whether an ad can be shown is recorded too, so this checks the order: consent first,
  // then the SDK.
  EXPECT_EQ(count("MobileAds.Interstitial.canShowAd"), 0u) << "the show step asked the SDK before the consent test";
}

TEST_F(FullBannerTest, ASecondFullBannerRemovesItselfAndTheFirstKeepsItsAdsAndClock) {
  startWithAds();
  FullBanner* first = FullBanner::instance.get();
  FullBanner::showInterstitial();
  frames(1);
  tap("ButtonCloseAd");
  FullBanner::instance->LoadAds();
  frames(1);
  InterstitialAd* held = first->interstitial.get();
  // Without a held ad, the comparison after the second scene would be between two null pointers
  // and prove nothing.
  ASSERT_NE(held, nullptr);

  open("Again", addFullBanner);
  frames(1);
  EXPECT_EQ(FullBanner::instance.get(), first);
  int live = 0;
  // The comparison binds tighter than `+=`, so each component adds 1 if it is a `FullBanner` and 0
  // otherwise.
  Engine::forEachActiveComponent([&live](Component& c) { live += dynamic_cast<FullBanner*>(&c) != nullptr; });
  EXPECT_EQ(live, 1) << "the duplicate stayed";
  EXPECT_EQ(first->interstitial.get(), held) << "the newcomer touched the held ad";
  EXPECT_EQ(FullBanner::nextTimeAd, kStart + seconds(80));
  // One load came from the first component's creation and one from the `LoadAds` call above; a
  // third would be the newcomer's.
  EXPECT_EQ(count("MobileAds.Interstitial.load"), 2u) << "the newcomer loaded ads";
}

TEST_F(FullBannerTest, TheUnitIdFollowsThePlatformAndAnEmptyOneIsPassedToTheSdk) {
  struct Case {
    RuntimePlatform platform;
    std::string unit;
    std::string placement;
  };
  // The unit id and the placement follow different rules: the Mac editor takes the iOS unit but
  // the Android placement.
  const Case cases[] = {
      {RuntimePlatform::Android, "ca-app-pub-0000000000000000/3000000001", "Interstitial_Android"},
      {RuntimePlatform::IPhonePlayer, "ca-app-pub-0000000000000000/3000000002", "Interstitial_iOS"},
      {RuntimePlatform::OSXEditor, "ca-app-pub-0000000000000000/3000000002", "Interstitial_Android"},
      {RuntimePlatform::LinuxPlayer, "", "Interstitial_Android"},
  };
  allowAds();
  open("Ads", addFullBanner);
  for (const auto& c : cases) {
    usePlatform(c.platform);
    Outbox::clear();
    FullBanner::instance->LoadAds();
    ASSERT_EQ(count("MobileAds.Interstitial.load"), 1u);
    EXPECT_EQ(Outbox::find("MobileAds.Interstitial.load")[0].args[0], c.unit);
    EXPECT_EQ(Outbox::find("NuboAds.load")[0].args[0], c.placement);
  }
  // The last case was Linux, so this frame delivers the answer to the load with an empty unit id.
  frames(1);
  EXPECT_TRUE(logged("Interstitial ad failed to load an ad with error : Code: INVALID_REQUEST, Message: The ad unit "
                     "id is empty."));
}

TEST_F(FullBannerTest, TheHeldAdIsDestroyedBeforeANewOneAndShowAdsSaysWhenNoneIsReady) {
  startWithAds();
  FullBanner::instance->ShowAds();
  EXPECT_TRUE(logged("Showing interstitial ad."));
  frames(1);
  tap("ButtonCloseAd");
  // The closed ad is still held but spent, so `ShowAds` takes the "not ready" branch.
  FullBanner::instance->ShowAds();
  EXPECT_TRUE(logged("Interstitial ad is not ready yet."));
  FullBanner::instance->LoadInterstitialAd("unit-2");
  EXPECT_TRUE(logged("Destroying interstitial ad."));
  // The old ad is destroyed at once and the new one arrives only with its answer, so nothing is
  // held in between.
  EXPECT_EQ(FullBanner::instance->interstitial, nullptr);
  EXPECT_EQ(count("MobileAds.Interstitial.destroy"), 1u);

  // Makes the load answer with neither an ad nor an error, a case the callback has to handle
  // before it uses either.
  StandInAnswers::set("admob.interstitial", "empty");
  FullBanner::instance->LoadInterstitialAd("unit-3");
  frames(1);
  EXPECT_TRUE(logged("Unexpected error: Interstitial load event fired with null ad and null error."));
}

}  // namespace
