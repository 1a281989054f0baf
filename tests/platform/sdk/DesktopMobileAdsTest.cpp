/*
 * Checks the desktop ads by loading and showing interstitials and banners and watching the pages
 * and events that result. StandInAnswers decides beforehand how a load or show turns out, and
 * frames() then moves the engine on until the completion or event arrives. An interstitial goes
 * from load to show to close and is spent after one show; while its page is up the game gets
 * neither time nor keys. A banner is loaded through its view and can be hidden and shown again
 * until it is destroyed. The Outbox keeps a record of the calls and events, which the last test
 * compares in full.
 */
#include "platform/sdk/DesktopMobileAds.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/device/Screen.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Raycaster.h"
#include "platform/ui/Text.h"
#include "tests/platform/sdk/StandInFixture.h"

using namespace engine;

namespace {

// The tests look for this id again in the response info and in the Outbox arguments, so it has to
// pass through unchanged.
constexpr const char* kUnit = "ca-app-pub-0000000000000000/3000000001";

class DesktopMobileAdsTest : public StandInFixture {
 protected:
  /// Loads an interstitial and returns what the completion gave, once it came.
  struct Loaded {
    // Needed beside the other two fields, because the "empty" answer completes with neither an ad
    // nor an error and would otherwise look like a load still waiting.
    bool came = false;
    std::unique_ptr<InterstitialAd> ad;
    std::optional<AdError> error;
  };
  // The completion shares ownership of the result, so it has somewhere to write even if the caller
  // has let go. The result owns the ad, and resetting `ad` destroys it.
  std::shared_ptr<Loaded> load(const std::string& unit = kUnit) {
    auto result = std::make_shared<Loaded>();
    MobileAds::current().loadInterstitial(unit, AdRequest{},
                                          [result](std::unique_ptr<InterstitialAd> ad, std::optional<AdError> error) {
                                            result->came = true;
                                            result->ad = std::move(ad);
                                            result->error = std::move(error);
                                          });
    return result;
  }
  /// Notes every event of `ad` into `seen`.
  template <class Ad>
  static void watch(Ad& ad, std::vector<std::string>& seen) {
    // Works for interstitials and banners alike, as both have these five events. The listeners
    // keep a reference to `seen`, so no event may be raised after that vector is gone.
    ad.onAdPaid.AddListener([&seen](AdValue v) { seen.push_back("paid " + std::to_string(v.value) + " " + v.currencyCode); });
    ad.onAdImpressionRecorded.AddListener([&seen] { seen.push_back("impression"); });
    ad.onAdClicked.AddListener([&seen] { seen.push_back("clicked"); });
    ad.onAdFullScreenContentOpened.AddListener([&seen] { seen.push_back("opened"); });
    ad.onAdFullScreenContentClosed.AddListener([&seen] { seen.push_back("closed"); });
  }
};

TEST_F(DesktopMobileAdsTest, ALoadCompletesOnALaterFrameAfterTheLatencyNeverInsideTheCall) {
  StandInAnswers::set("latency", "0.5");
  auto loaded = load();
  EXPECT_FALSE(loaded->came) << "the completion came inside the call";
  // At 60 frames a second, 20 frames are about 0.33 s and the further 15 make about 0.58 s, so the
  // 0.5 s latency ends between the two checks.
  frames(20);
  EXPECT_FALSE(loaded->came) << "a third of a second is less than the latency";
  frames(15);
  ASSERT_TRUE(loaded->came);
  ASSERT_NE(loaded->ad, nullptr);
  EXPECT_FALSE(loaded->error);
  EXPECT_TRUE(loaded->ad->canShowAd());
  EXPECT_NE(loaded->ad->responseInfo().find(kUnit), std::string::npos);
}

TEST_F(DesktopMobileAdsTest, LoadAnswersFollowTheSettingAndAnEmptyUnitIsRefused) {
  struct Case {
    const char* answer;
    const char* unit;
    std::optional<AdErrorCode> code;
    bool ad;
  };
  // No code means that no error is expected. The "empty" row expects neither ad nor error, and the
  // last row shows that an empty unit is refused even when the setting says fill.
  const Case cases[] = {
      {"fill", kUnit, std::nullopt, true},
      {"nofill", kUnit, AdErrorCode::NoFill, false},
      {"network", kUnit, AdErrorCode::NetworkError, false},
      {"internal", kUnit, AdErrorCode::InternalError, false},
      {"invalid", kUnit, AdErrorCode::InvalidRequest, false},
      {"empty", kUnit, std::nullopt, false},
      {"fill", "", AdErrorCode::InvalidRequest, false},
  };
  for (const auto& c : cases) {
    StandInAnswers::set("admob.interstitial", c.answer);
    auto loaded = load(c.unit);
    frames(1);
    ASSERT_TRUE(loaded->came) << c.answer;
    EXPECT_EQ(loaded->ad != nullptr, c.ad) << c.answer << " '" << c.unit << "'";
    // Comparing optionals catches both kinds of mistake: an error where none was expected and a
    // missing one where a code was.
    EXPECT_EQ(loaded->error ? std::optional(loaded->error->code) : std::nullopt, c.code) << c.answer;
  }
  // The first case fills and so records no failure, which makes the "nofill" case entry 0. Just
  // one case, "empty", completes with nothing.
  EXPECT_EQ(Outbox::find("MobileAds.Interstitial.loadFailed")[0].args[1],
            "Code: NO_FILL, Message: No ad to show.");
  EXPECT_EQ(Outbox::find("MobileAds.Interstitial.loadedNothing").size(), 1u);
}

TEST_F(DesktopMobileAdsTest, AShownInterstitialCoversTheGameWhichWaitsUntilItIsClosed) {
  StandInAnswers::set("admob.paid", "1200 EUR");
  auto loaded = load();
  frames(1);
  ASSERT_TRUE(loaded->ad);
  std::vector<std::string> seen;
  watch(*loaded->ad, seen);
  loaded->ad->show();
  EXPECT_TRUE(seen.empty()) << "events came inside the call";
  frames(1);
  ASSERT_TRUE(shown("TestInterstitial"));
  // All three events arrive in the one frame after show(), in this order. The paid event appears
  // because a paid value was set above.
  EXPECT_EQ(seen, (std::vector<std::string>{"opened", "impression", "paid 1200 EUR"}));
  EXPECT_FALSE(loaded->ad->canShowAd()) << "an interstitial shows once";
  EXPECT_EQ(find("TestInterstitial/TextTitle")->GetComponent<Text>()->text, "Test advertisement");
  EXPECT_GT(find("TestInterstitial")->GetComponent<Canvas>()->sortingOrder, 1000) << "above the game";

  const double before = Time::time();
  frames(30);
  // Exact equality is right for a floating-point time here, since a stopped clock adds nothing at
  // all over the 30 frames.
  EXPECT_EQ(Time::time(), before) << "the game's clock runs beneath the ad";
  Input::queueKeyDown("1");
  frames(1);
  EXPECT_FALSE(Input::GetKeyDown("1")) << "the game got a key while the ad covered it";

  tap("ButtonAdContent");
  frames(1);
  EXPECT_EQ(seen.back(), "clicked");
  tap("ButtonCloseAd");
  // Checked on both sides of a frame: right after the tap the click is still the last event, and
  // the closed event comes with the next frame.
  EXPECT_EQ(seen.back(), "clicked") << "the closed event came inside the close";
  frames(1);
  EXPECT_EQ(seen.back(), "closed");
  EXPECT_FALSE(shown("TestInterstitial"));
  frames(3);
  EXPECT_GT(Time::time(), before) << "the game goes on after the ad";
}

TEST_F(DesktopMobileAdsTest, TheBackKeyClosesTheAdAndAFailedOrSecondShowRaisesTheFailure) {
  auto first = load();
  // Both ads are loaded while the settings still let everything succeed, so the second one is
  // ready when its show is told to fail.
  auto second = load();
  frames(1);
  std::vector<std::string> seen;
  watch(*first->ad, seen);
  first->ad->show();
  frames(1);
  Input::queueKeyDown("escape");
  frames(2);
  EXPECT_FALSE(shown("TestInterstitial"));
  EXPECT_EQ(seen.back(), "closed");

  std::vector<std::string> failures;
  first->ad->onAdFullScreenContentFailed.AddListener([&failures](AdError e) { failures.push_back(e.message); });
  // The first ad was used up by the show above, so this call raises a failure without any setting.
  // Both ads add to one list, hence 1 here and 2 further down.
  first->ad->show();
  frames(1);
  EXPECT_EQ(failures.size(), 1u) << "a spent ad shows again";

  StandInAnswers::set("admob.interstitialShow", "fail");
  second->ad->onAdFullScreenContentFailed.AddListener([&failures](AdError e) { failures.push_back(e.message); });
  second->ad->show();
  frames(1);
  EXPECT_EQ(failures.size(), 2u);
  EXPECT_FALSE(shown("TestInterstitial"));
  // A failed show spends the ad just as a successful one does.
  EXPECT_FALSE(second->ad->canShowAd());
}

TEST_F(DesktopMobileAdsTest, DestroyingAShownAdTakesItsPageAwayAndGivesTheGameBack) {
  auto loaded = load();
  frames(1);
  loaded->ad->show();
  frames(1);
  ASSERT_TRUE(shown("TestInterstitial"));
  // The ad is dropped while its page is up, with no call to close or destroy. Its destructor has
  // to remove the page and release the game's clock, or the game would stay stopped.
  loaded->ad.reset();
  frames(1);
  EXPECT_FALSE(shown("TestInterstitial"));
  const double before = Time::time();
  frames(2);
  EXPECT_GT(Time::time(), before);
}

TEST_F(DesktopMobileAdsTest, TheAdaptiveSizeSpansTheScreenAndTheBannerSitsAtTheChosenEdge) {
  AdSize size = MobileAds::current().currentOrientationAnchoredAdaptiveBannerSize(AdSize::FullWidth);
  EXPECT_EQ(size.width, Screen::width());
  // 540 / 8 is 67.5, which comes out as 68. At 1920 x 400 an eighth would be 240, but 15% of the
  // height limits it to 60.
  EXPECT_EQ(size.height, 68) << "an eighth of 540 pixels";
  Screen::setSize(1920, 400);
  EXPECT_EQ(MobileAds::current().currentOrientationAnchoredAdaptiveBannerSize(AdSize::FullWidth).height, 60)
      << "at most 15% of a low screen";
  // The banners below use the size worked out for the 540-wide screen, so that screen has to be
  // back before they are placed.
  Screen::setSize(540, 960);

  for (AdPosition position : {AdPosition::Top, AdPosition::Bottom}) {
    auto view = MobileAds::current().createBannerView("banner-unit", size, position);
    std::vector<std::string> seen;
    watch(*view, seen);
    view->onBannerAdLoaded.AddListener([&seen] { seen.push_back("loaded"); });
    EXPECT_FALSE(shown("TestBanner")) << "nothing shows before a load";
    view->loadAd(AdRequest{});
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "impression"}));
    GameObject* strip = find("TestBanner/Strip");
    ASSERT_NE(strip, nullptr);
    Rect rect = strip->transform().worldRect();
    // A scale of 0.5 doubles pixels into canvas units: 540 x 68 becomes 1080 x 136. The vertical
    // axis points up, so the top banner runs from 1784 to 1920 and the bottom one starts at 0.
    EXPECT_FLOAT_EQ(rect.width, 1080) << "full width in canvas units (scale 0.5)";
    EXPECT_FLOAT_EQ(rect.height, 136);
    if (position == AdPosition::Top) {
      EXPECT_FLOAT_EQ(rect.y + rect.height, 1920) << "at the top edge";
    } else {
      EXPECT_FLOAT_EQ(rect.y, 0) << "at the bottom edge";
    }
    // Hiding and showing take effect without a frame and need no second load; the removal by
    // destroy() is checked after a frame.
    view->hide();
    EXPECT_FALSE(shown("TestBanner"));
    view->show();
    EXPECT_TRUE(shown("TestBanner"));
    view->destroy();
    frames(1);
    EXPECT_FALSE(shown("TestBanner"));
  }
}

TEST_F(DesktopMobileAdsTest, ABannerClickOpensAPageThatClosesWithItsButton) {
  auto view = MobileAds::current().createBannerView("banner-unit", {540, 68}, AdPosition::Bottom);
  std::vector<std::string> seen;
  watch(*view, seen);
  view->loadAd(AdRequest{});
  frames(1);
  // Drops the load's own events, so the list compared below holds just what the click causes.
  seen.clear();
  GameObject* strip = find("TestBanner/Strip");
  ASSERT_NE(strip, nullptr);
  Rect rect = strip->transform().worldRect();
  EXPECT_EQ(Raycaster::pointerTarget({rect.x + rect.width / 2, rect.y + rect.height / 2}), strip)
      << "a press on the banner reaches it";
  tap("TestBanner/Strip");
  frames(1);
  // For a banner, the opened and closed events belong to the page that a click brings up, not to
  // the strip itself.
  EXPECT_EQ(seen, (std::vector<std::string>{"clicked", "opened"}));
  ASSERT_TRUE(shown("TestAdPage"));
  tap("ButtonCloseAd");
  frames(1);
  EXPECT_EQ(seen.back(), "closed");
  EXPECT_FALSE(shown("TestAdPage"));
}

TEST_F(DesktopMobileAdsTest, BannerLoadFailuresCarryTheirCode) {
  StandInAnswers::set("admob.banner", "network");
  auto view = MobileAds::current().createBannerView("banner-unit", {540, 68}, AdPosition::Bottom);
  std::optional<AdError> failed;
  // A banner reports a failed load through this event, not through a completion. The error is
  // copied out, so it can be checked after the event is over.
  view->onBannerAdLoadFailed.AddListener([&failed](AdError e) { failed = e; });
  view->loadAd(AdRequest{});
  frames(1);
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->code, AdErrorCode::NetworkError);
  EXPECT_FALSE(shown("TestBanner"));
  EXPECT_EQ(view->responseInfo(), "") << "no response info without an ad";
}

TEST_F(DesktopMobileAdsTest, EveryCallAndEventIsInTheOutbox) {
  auto loaded = load();
  frames(1);
  // The result is not used; the call is made for the record it leaves.
  loaded->ad->canShowAd();
  loaded->ad->show();
  frames(1);
  tap("ButtonCloseAd");
  frames(1);
  loaded->ad->destroy();
  // `loaded` still holds the ad while the list is read, so the ad's own destruction adds nothing
  // to it. No paid event is listed, as no paid value was set.
  EXPECT_EQ(actions(), (std::vector<std::string>{
                           "MobileAds.Interstitial.load", "MobileAds.Interstitial.loaded",
                           "MobileAds.Interstitial.canShowAd", "MobileAds.Interstitial.show",
                           "MobileAds.Interstitial.fullScreenContentOpened",
                           "MobileAds.Interstitial.impressionRecorded",
                           "MobileAds.Interstitial.fullScreenContentClosed", "MobileAds.Interstitial.destroy"}));
  EXPECT_EQ(Outbox::find("MobileAds.Interstitial.show")[0].args, std::vector<std::string>{kUnit});
}

}  // namespace
