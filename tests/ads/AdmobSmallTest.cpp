#include "ads/AdmobSmall.h"

#include <gtest/gtest.h>

#include "platform/sdk/NuboAds.h"
#include "tests/ads/AdsFixture.h"

using namespace engine;

namespace {

/// A scene root carrying a banner component set up by `setup`.
AdsFixture::Builder bannerScene(std::function<void(AdmobSmall&)> setup = {}) {
  // `setup` is captured by value because the builder is stored with the registered scene and runs
  // when that scene is built, after the caller's temporary is gone.
  return [setup](Scene& scene) {
    // The fields are set while the scene is being built, so the component's start-up step already
    // sees them; `isTop` and `loadFirst` have an effect only because of this order.
    AdmobSmall& banner = scene.createRoot("Ads").AddComponent<AdmobSmall>();
    if (setup) setup(banner);
  };
}

class AdmobSmallTest : public AdsFixture {
 protected:
  // Gets the banner component of the running scene by walking the active components and keeping
  // the first one that casts to `AdmobSmall`.
  static AdmobSmall& component() {
    AdmobSmall* found = nullptr;
    Engine::forEachActiveComponent([&found](Component& c) {
      if (!found) found = dynamic_cast<AdmobSmall*>(&c);
    });
    // Throwing ends the test with a readable failure, where returning a reference through a null
    // pointer would be undefined behaviour.
    if (!found) throw std::runtime_error("no banner component");
    return *found;
  }
  /// The first-network strip is shown: a banner view that loaded an ad.
  static bool firstNetworkShown() { return AdmobSmall::bannerView && AdmobSmall::isLoaded && shown("TestBanner"); }
  /// The strip on screen is the second network's, at the bottom centre.
  static bool secondNetworkShownAtTheBottomCentre() {
    // Both networks draw a strip that resolves under the same name, so the name cannot tell them
    // apart. A null `bannerView` does: the first network's view has to be gone for the strip to
    // count as the second's.
    GameObject* strip = find("TestBanner/Strip");
    if (!strip || !strip->activeInHierarchy() || AdmobSmall::bannerView) return false;
    Rect rect = strip->transform().worldRect();
    // The checks assume a screen 1080 wide, whose middle is 540. A strip 320 wide would have to
    // start at x = 380, since 380 + 160 = 540. The width test rules out a strip across the full
    // screen, which would be centred as well.
    return rect.y == 0 && rect.x + rect.width / 2 == 540 && rect.width < 1080;
  }
};

TEST_F(AdmobSmallTest, WithConsentTheSecondNetworkIsInitialisedAndTheBannerShown) {
  allowAds();
  open("Banner", bannerScene());
  EXPECT_EQ(Outbox::find("NuboAds.initialize")[0].args, (std::vector<std::string>{"1000001", "testMode"}));
  // Stops the test when the request is missing, so that the next check does not index an empty
  // list.
  ASSERT_EQ(count("MobileAds.Banner.create"), 1u);
  EXPECT_EQ(Outbox::find("MobileAds.Banner.create")[0].args,
            (std::vector<std::string>{"ca-app-pub-0000000000000000/2000000001", "540x68", "bottom"}));
  // The request was already recorded during `open`; these frames let the load answer arrive, which
  // sets the loaded flag and shows the strip.
  frames(2);
  EXPECT_TRUE(firstNetworkShown());
  EXPECT_TRUE(logged("Banner view loaded an ad with response : " + AdmobSmall::bannerView->responseInfo()));
  EXPECT_TRUE(logged("The second ad network's initialisation is complete."));
}

TEST_F(AdmobSmallTest, TheDebugSwitchRemovesEveryBannerAndInitialisesNothing) {
  allowAds();
  open("Banner", bannerScene());
  frames(2);
  ASSERT_TRUE(firstNetworkShown());
  // The switch is turned on while a banner is on screen, so the next scene has something to
  // remove. Clearing the Outbox afterwards limits the counts below to what the second scene does.
  Logs::isDebug = true;
  Outbox::clear();
  open("Debug", bannerScene());
  frames(2);
  EXPECT_EQ(AdmobSmall::bannerView, nullptr);
  EXPECT_FALSE(AdmobSmall::isLoaded);
  EXPECT_FALSE(shown("TestBanner"));
  // Counts are unsigned, so a sum of zero means that both are zero.
  EXPECT_EQ(count("NuboAds.initialize") + count("MobileAds.Banner.create"), 0u);
  EXPECT_EQ(count("NuboAds.Banner.hide"), 1u) << "the second network's banner is hidden too";
}

TEST_F(AdmobSmallTest, AScenePassingOnBannersRemovesThePreviousOneAndTheNextAsksAgain) {
  allowAds();
  open("Banner", bannerScene());
  frames(2);
  // With `loadFirst` off, the scene's start-up step takes down the banner left by the scene before
  // it.
  open("NoBanner", bannerScene([](AdmobSmall& banner) { banner.loadFirst = false; }));
  frames(1);
  EXPECT_FALSE(shown("TestBanner"));
  EXPECT_EQ(AdmobSmall::bannerView, nullptr);
  open("BannerAgain", bannerScene());
  frames(2);
  // The Outbox is not cleared in this test, so the 2 is one request from the first scene and one
  // from the last.
  EXPECT_EQ(count("MobileAds.Banner.create"), 2u);
  EXPECT_TRUE(firstNetworkShown());
}

TEST_F(AdmobSmallTest, ALoadedBannerOutlivesItsSceneAndIsNotRequestedAgain) {
  allowAds();
  open("Banner", bannerScene());
  frames(2);
  // The address is kept only to compare identities. Together with the single create call below, it
  // shows that the view was kept and not replaced.
  BannerView* view = AdmobSmall::bannerView.get();
  open("Next", bannerScene());
  frames(2);
  EXPECT_EQ(AdmobSmall::bannerView.get(), view);
  EXPECT_EQ(count("MobileAds.Banner.create"), 1u);
  EXPECT_TRUE(firstNetworkShown());
  EXPECT_EQ(count("NuboAds.initialize"), 2u) << "each start-up step initialises the second network";
}

TEST_F(AdmobSmallTest, WithoutConsentNoBannerUntilTheStartUpStepRunsWithIt) {
  open("Banner", bannerScene());
  frames(2);
  EXPECT_EQ(count("NuboAds.initialize") + count("MobileAds.Banner.create"), 0u);
  allowAds();
  // The scene's own start-up step has already run without consent, so granting it changes nothing
  // until the step is run again by hand.
  component().startUp();
  frames(2);
  EXPECT_EQ(count("NuboAds.initialize"), 1u);
  EXPECT_TRUE(firstNetworkShown());
}

TEST_F(AdmobSmallTest, ATopBannerThatFailsFallsBackToTheBottomCentre) {
  allowAds();
  // The answer has to be set before `open`, because the banner is requested while the scene
  // starts.
  StandInAnswers::set("admob.banner", "nofill");
  open("Banner", bannerScene([](AdmobSmall& banner) { banner.isTop = true; }));
  EXPECT_EQ(Outbox::find("MobileAds.Banner.create")[0].args[2], "top");
  // One frame more than the successful case uses: the first network's failure has to arrive before
  // the second network's banner is loaded and shown.
  frames(3);
  EXPECT_TRUE(logged("Banner view failed to load an ad with error : Code: NO_FILL, Message: No ad to show."));
  // `isTop` reaches only the first network's request; the fallback goes to the bottom centre even
  // though this banner asked for the top.
  EXPECT_EQ(Outbox::find("NuboAds.Banner.setPosition")[0].args, std::vector<std::string>{"BOTTOM_CENTER"});
  EXPECT_TRUE(logged("Banner loaded"));
  EXPECT_TRUE(secondNetworkShownAtTheBottomCentre());
  EXPECT_EQ(count("MobileAds.Banner.destroy"), 1u) << "the failed view is destroyed";
}

TEST_F(AdmobSmallTest, ClosingThePageOfAClickedBannerPutsTheSecondNetworksBannerInItsPlace) {
  allowAds();
  open("Banner", bannerScene());
  frames(2);
  tap("TestBanner/Strip");
  frames(1);
  ASSERT_TRUE(shown("TestAdPage"));
  EXPECT_TRUE(logged("Banner view was clicked."));
  EXPECT_TRUE(logged("Banner view full screen content opened."));
  tap("ButtonCloseAd");
  frames(3);
  EXPECT_TRUE(logged("Banner view full screen content closed."));
  EXPECT_FALSE(AdmobSmall::isLoaded);
  EXPECT_TRUE(secondNetworkShownAtTheBottomCentre());

  // Until the next scene with a banner asks the first network again.
  open("Next", bannerScene());
  frames(2);
  EXPECT_EQ(count("MobileAds.Banner.create"), 2u);
  EXPECT_TRUE(firstNetworkShown());
  EXPECT_FALSE(secondNetworkShownAtTheBottomCentre()) << "the second network's banner stays under the first's";
}

TEST_F(AdmobSmallTest, ASecondNetworkBannerErrorIsOnlyLogged) {
  allowAds();
  // Both networks fail here, so nothing is left to show. The first one's error differs from the
  // no-fill case above and still leads to the fallback.
  StandInAnswers::set("admob.banner", "internal");
  StandInAnswers::set("nubo.banner", "nofill");
  open("Banner", bannerScene());
  frames(3);
  EXPECT_TRUE(logged("Banner Error: No fill for banner placement Banner_Android."));
  EXPECT_EQ(count("NuboAds.Banner.load"), 1u) << "no retry";
  EXPECT_FALSE(shown("TestBanner"));
}

TEST_F(AdmobSmallTest, TheUnitIdFollowsThePlatformAndThePlainDesktopRequestsNone) {
  struct Case {
    RuntimePlatform platform;
    std::string unit;
  };
  // The Mac player shares the iPhone's unit id, while the Windows editor and the Linux player have
  // none.
  const Case cases[] = {{RuntimePlatform::Android, "ca-app-pub-0000000000000000/2000000001"},
                        {RuntimePlatform::IPhonePlayer, "ca-app-pub-0000000000000000/2000000002"},
                        {RuntimePlatform::OSXPlayer, "ca-app-pub-0000000000000000/2000000002"},
                        {RuntimePlatform::WindowsEditor, ""},
                        {RuntimePlatform::LinuxPlayer, ""}};
  allowAds();
  open("Banner", bannerScene());
  for (const auto& c : cases) {
    usePlatform(c.platform);
    // Each case starts without a view from the case before, and with an empty Outbox, so that
    // `created[0]` belongs to this platform.
    AdmobSmall::removeBanner();
    Outbox::clear();
    component().RequestBanner();
    const auto created = Outbox::find("MobileAds.Banner.create");
    // When no request was recorded, the empty string stands for "no unit". On Linux nothing is
    // created, so "" is compared with "".
    EXPECT_EQ(created.empty() ? "" : created[0].args[0], c.unit);
  }
  // The Linux case ran last: it removed the earlier banner and requested none, so these frames
  // must not bring up a strip from either network.
  frames(3);
  EXPECT_FALSE(shown("TestBanner")) << "nothing at all without a unit id";
  usePlatform(RuntimePlatform::IPhonePlayer);
  EXPECT_EQ(component().getNuboID(), "Banner_iOS");
  usePlatform(RuntimePlatform::OSXPlayer);
  EXPECT_EQ(component().getNuboID(), "Banner_Android") << "only the iPhone player takes the iOS placement";
}

}  // namespace
