/*
 * Puts one banner on screen from either of two networks. Start-up passes the gates, initialises
 * the second network and requests a first-network banner. That view's loaded, failed and
 * page-closed events all end in showBannerOf, which shows the loaded view or else clears both
 * networks and loads the second network's placement, whose load callback then shows it. bannerView
 * and isLoaded are static, so each scene's component works on the same banner.
 */
#include "ads/AdmobSmall.h"

#include "ads/Admob.h"
#include "core/AppParams.h"
#include "platform/base/Debug.h"
#include "platform/device/Application.h"
#include "platform/sdk/MobileAds.h"
#include "platform/sdk/NuboAds.h"
#include "toolkit/Logs.h"
#include "toolkit/Platform.h"

using engine::Debug;
using engine::NuboAds;

void AdmobSmall::Start() { startUp(); }

void AdmobSmall::startUp() {
  // A closed gate also takes down a banner carried over from an earlier scene, which would
  // otherwise stay on screen because the view is static.
  if (Logs::isDebug || !loadFirst || !Admob::isConsentFormAccepted()) {
    removeBanner();
    return;
  }
  NuboAds::InitializationListener listener;
  listener.onInitializationComplete = [] { Debug::Log("The second ad network's initialisation is complete."); };
  listener.onInitializationFailed = [](NuboAds::InitializationError error, const std::string& message) {
    Debug::Log(std::string("The second ad network's initialisation failed: ") + NuboAds::name(error) + " - " +
               message);
  };
  NuboAds::current().initialize(AppParams::gameId, true, std::move(listener));
  // A carried-over banner that has loaded is kept. A request still under way has isLoaded false,
  // so RequestBanner drops its view and starts again.
  if (!isLoaded) RequestBanner();
}

void AdmobSmall::RequestBanner() {
  std::string unitId;
  if (Platform::isAndroid()) {
    unitId = AppParams::admobAndroidSmallid;
  } else if (Platform::isIPhone()) {
    unitId = AppParams::admobIphoneSmallid;
  }
  // When neither platform test holds, the id stays empty. The return comes before removeBanner, so
  // whatever is on screen then stays as it is.
  if (isLoaded || unitId.empty()) return;
  removeBanner();
  auto& sdk = engine::MobileAds::current();
  const engine::AdSize size = sdk.currentOrientationAnchoredAdaptiveBannerSize(engine::AdSize::FullWidth);
  bannerView = sdk.createBannerView(unitId, size, isTop ? engine::AdPosition::Top : engine::AdPosition::Bottom);
  // The handlers go on before loadAd so that no load or failure event can be missed.
  attachEventHandlers(*bannerView);
  bannerView->loadAd(engine::AdRequest{});
}

void AdmobSmall::attachEventHandlers(engine::BannerView& view) {
  const std::string placement = getNuboID();
  engine::BannerView* events = &view;
  view.onBannerAdLoaded.AddListener([placement, events] {
    Debug::Log("Banner view loaded an ad with response : " + events->responseInfo());
    isLoaded = true;
    showBannerOf(placement);
  });
  view.onBannerAdLoadFailed.AddListener([placement](const engine::AdError& error) {
    Debug::LogError("Banner view failed to load an ad with error : " + error.toString());
    isLoaded = false;
    showBannerOf(placement);
  });
  view.onAdPaid.AddListener([](const engine::AdValue& value) {
    Debug::Log("Banner view paid " + std::to_string(value.value) + " " + value.currencyCode + ".");
  });
  view.onAdImpressionRecorded.AddListener([] { Debug::Log("Banner view recorded an impression."); });
  view.onAdClicked.AddListener([] { Debug::Log("Banner view was clicked."); });
  view.onAdFullScreenContentOpened.AddListener([] { Debug::Log("Banner view full screen content opened."); });
  view.onAdFullScreenContentClosed.AddListener([placement] {
    Debug::Log("Banner view full screen content closed.");
    // Clearing the flag first steers showBannerOf into its fallback branch; left true, it would
    // show the same view again.
    isLoaded = false;
    showBannerOf(placement);
  });
}

void AdmobSmall::removeBanner() {
  // The flag falls together with the view, so a later startUp sees nothing loaded and requests a
  // new banner.
  isLoaded = false;
  if (bannerView) {
    bannerView->hide();
    bannerView->destroy();
    bannerView.reset();
  }
  NuboAds::current().bannerHide();
}

void AdmobSmall::showBanner() { showBannerOf(getNuboID()); }

void AdmobSmall::showBannerOf(const std::string& placement) {
  // Both tests are needed: the view exists from the moment of the request, but isLoaded turns true
  // only when its ad arrives.
  if (bannerView && isLoaded) {
    bannerView->show();
    // A fallback banner may still be up from before; hiding it keeps the two networks from showing
    // side by side.
    NuboAds::current().bannerHide();
    return;
  }
  removeBanner();
  // The fallback ignores isTop, which places just the first network's banner.
  NuboAds::current().bannerSetPosition(NuboAds::BannerPosition::BottomCenter);
  loadBannerOf(placement);
}

void AdmobSmall::LoadBanner() { loadBannerOf(getNuboID()); }

void AdmobSmall::loadBannerOf(const std::string& placement) {
  NuboAds::BannerLoadOptions options;
  // Loading shows nothing by itself; this callback issues the show, for the same placement that
  // was loaded.
  options.loadCallback = [placement] { onBannerLoadedOf(placement); };
  options.errorCallback = [](const std::string& message) { OnBannerError(message); };
  NuboAds::current().bannerLoad(placement, std::move(options));
}

void AdmobSmall::OnBannerLoaded() { onBannerLoadedOf(getNuboID()); }

void AdmobSmall::onBannerLoadedOf(const std::string& placement) {
  Debug::Log("Banner loaded");
  showBannerAdOf(placement);
}

void AdmobSmall::ShowBannerAd() { showBannerAdOf(getNuboID()); }

void AdmobSmall::showBannerAdOf(const std::string& placement) {
  NuboAds::BannerShowOptions options;
  options.clickCallback = [] {};
  options.hideCallback = [] {};
  options.showCallback = [] {};
  NuboAds::current().bannerShow(placement, std::move(options));
}

void AdmobSmall::OnBannerError(const std::string& message) { Debug::Log("Banner Error: " + message); }

std::string AdmobSmall::getNuboID() const {
  return engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer ? _iOsAdUnitId : _androidAdUnitId;
}
