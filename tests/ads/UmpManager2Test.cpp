#include "ads/UmpManager2.h"

#include <gtest/gtest.h>

#include "platform/device/KeyValueStore.h"
#include "platform/sdk/DesktopConsentSdk.h"
#include "platform/sdk/DesktopNuboAds.h"
#include "scenes/AdsAndConsent.h"
#include "tests/ads/AdsFixture.h"

using namespace engine;

namespace {

/// The consent flow beside the interstitials and the banner, as the main scene has them.
void consentScene(Scene& scene) {
  addFullBanner(scene);
  GameObject& ads = scene.createRoot("Ads");
  ads.AddComponent<AdmobSmall>();
  ads.AddComponent<UmpManager2>();
}

class UmpManager2Test : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    // The form is registered after the base set-up and before any scene opens, so that the flow
    // has a form to show.
    adscontent::registerConsentForm();
  }
  // The default of -1 tells a flag that was never written from a stored 0.
  static int flag() { return KeyValueStore::GetInt("IsConsentForm", -1); }
  static bool consentSentToTheSecondNetwork() {
    auto* nubo = dynamic_cast<DesktopNuboAds*>(&NuboAds::current());
    auto values = nubo ? nubo->metaData("gdpr") : std::nullopt;
    return values && values->count("consent") && values->at("consent") == "true";
  }
  static std::size_t adLoads() { return count("MobileAds.Interstitial.load") + count("NuboAds.load"); }
};

TEST_F(UmpManager2Test, AcceptingTheFormOnTheFirstLaunchStartsEveryAd) {
  open("Consent", consentScene);
  frames(2);
  ASSERT_TRUE(shown("ConsentForm")) << "the form comes first on a fresh installation";
  EXPECT_EQ(adLoads() + count("MobileAds.Banner.create"), 0u) << "an ad before consent";
  EXPECT_EQ(flag(), -1) << "the flag was written before an answer";
  tap("ButtonConsentAccept");
  frames(1);
  EXPECT_EQ(flag(), 1);
  EXPECT_TRUE(consentSentToTheSecondNetwork());
  EXPECT_EQ(count("MobileAds.Interstitial.load"), 1u);
  EXPECT_EQ(count("NuboAds.load"), 1u);
  EXPECT_EQ(count("NuboAds.initialize"), 1u);
  EXPECT_EQ(count("MobileAds.Banner.create"), 1u);
  // The interstitial of the second network was asked for before that network was initialised, so
  // its answer needs these frames to come through.
  frames(2);
  EXPECT_TRUE(AdmobSmall::isLoaded);
  EXPECT_TRUE(FullBanner::isNuboLoad) << "the load issued before the banner's initialisation came through";
}

TEST_F(UmpManager2Test, DecliningLeavesTheFlagAtZeroAndLoadsNoAd) {
  open("Consent", consentScene);
  frames(2);
  tap("ButtonConsentDecline");
  frames(3);
  // Read with a default of 0, so a flag left unwritten and a flag stored as 0 both count as
  // declined.
  EXPECT_EQ(KeyValueStore::GetInt("IsConsentForm", 0), 0);
  EXPECT_EQ(adLoads() + count("MobileAds.Banner.create"), 0u);
  EXPECT_FALSE(consentSentToTheSecondNetwork());
}

TEST_F(UmpManager2Test, WithoutARequiredFormTheFlagIsSetAtOnce) {
  StandInAnswers::set("consent.required", "no");
  open("Consent", consentScene);
  frames(2);
  EXPECT_FALSE(shown("ConsentForm"));
  EXPECT_EQ(flag(), 1);
  EXPECT_TRUE(consentSentToTheSecondNetwork());
  EXPECT_EQ(count("MobileAds.Banner.create"), 1u);
}

TEST_F(UmpManager2Test, AnUpdateErrorStopsTheFlowAndTheNextLaunchAsksAgain) {
  // Makes the first step fail, so the flow has to stop before it asks for the form.
  StandInAnswers::set("consent.infoError", "network");
  open("Consent", consentScene);
  frames(3);
  EXPECT_TRUE(logged("Error 2: The network cannot be reached."));
  EXPECT_EQ(count("Consent.loadAndShowConsentFormIfRequired"), 0u);
  EXPECT_FALSE(shown("ConsentForm"));
  EXPECT_EQ(adLoads(), 0u);

  StandInAnswers::set("consent.infoError", "none");
  // A scene is already running, so this loads the scene anew, and its fresh `UmpManager2` starts
  // the flow from the beginning.
  open("Consent", consentScene);
  frames(3);
  EXPECT_TRUE(shown("ConsentForm")) << "the next start of the scene asks again";
}

TEST_F(UmpManager2Test, AFormErrorStopsTheFlowAndKeepsAnEarlierConsent) {
  // The flag is already 1 before the flow runs, so the test can see whether a form error
  // overwrites it.
  allowAds();
  StandInAnswers::set("consent.formError", "unavailable");
  open("Consent", consentScene);
  frames(3);
  EXPECT_TRUE(logged("Error 4: No consent form is available."));
  EXPECT_EQ(flag(), 1) << "consent given before stays";
  // Neither the question whether ads may be requested nor the message to the second network may
  // follow a form error.
  EXPECT_EQ(count("Consent.canRequestAds"), 0u);
  EXPECT_EQ(count("NuboAds.setMetaData"), 0u);
  EXPECT_EQ(count("MobileAds.Interstitial.load"), 1u) << "only the load of the component's creation";
}

TEST_F(UmpManager2Test, WhenAdsCannotBeRequestedNothingChanges) {
  StandInAnswers::set("consent.required", "no");
  // No form is needed, yet the SDK refuses ad requests, so the flow reaches its last question and
  // must stop there without writing consent.
  StandInAnswers::set("consent.canRequestAds", "no");
  open("Consent", consentScene);
  frames(3);
  EXPECT_EQ(KeyValueStore::GetInt("IsConsentForm", 0), 0);
  EXPECT_EQ(adLoads() + count("MobileAds.Banner.create"), 0u);
}

TEST_F(UmpManager2Test, ALaterLaunchLoadsWithTheSceneAndAgainWhenTheSdkAnswers) {
  allowAds();
  StandInAnswers::set("consent.required", "no");
  open("Consent", consentScene);
  // Counted after the single frame of `open`, before the flow has finished: this load comes from
  // the component's creation with the stored flag.
  EXPECT_EQ(count("MobileAds.Interstitial.load"), 1u) << "the flag lets the scene's ads load at once";
  EXPECT_EQ(count("MobileAds.Banner.create"), 1u);
  frames(3);
  EXPECT_EQ(count("MobileAds.Interstitial.load"), 2u) << "the flow's step restarts the interstitial loads";
  EXPECT_EQ(count("MobileAds.Banner.create"), 1u) << "the loaded banner is not requested again";
  EXPECT_TRUE(consentSentToTheSecondNetwork());
}

TEST_F(UmpManager2Test, TheUpdateAsksWithoutTheUnderAgeTag) {
  open("Consent", consentScene);
  // The consent request is recorded while the scene opens, so no extra frames are needed before
  // reading it.
  EXPECT_EQ(Outbox::find("Consent.update")[0].args, std::vector<std::string>{"tagForUnderAgeOfConsent=false"});
}

}  // namespace
