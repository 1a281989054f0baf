/*
 * Puts outbox recording around the hooks that an SDK implementation supplies, and holds the one
 * instance the game reaches. A load goes down to its hook with a wrapped completion, so the
 * outcome is recorded before the caller hears of it. The instance sits in a function-local static
 * that current() fills on demand and setCurrent() replaces.
 */
#include "platform/sdk/MobileAds.h"

#include <utility>

#include "platform/base/Outbox.h"
#include "platform/sdk/DesktopMobileAds.h"

namespace engine {
namespace {

std::unique_ptr<MobileAds>& installed() {
  static std::unique_ptr<MobileAds> sdk;
  return sdk;
}

const char* positionName(AdPosition position) { return position == AdPosition::Top ? "top" : "bottom"; }

}  // namespace

const char* adErrorCodeName(AdErrorCode code) {
  switch (code) {
    case AdErrorCode::InternalError: return "INTERNAL_ERROR";
    case AdErrorCode::InvalidRequest: return "INVALID_REQUEST";
    case AdErrorCode::NetworkError: return "NETWORK_ERROR";
    case AdErrorCode::NoFill: return "NO_FILL";
  }
  return "INTERNAL_ERROR";
}

void MobileAds::loadInterstitial(const std::string& adUnitId, const AdRequest&, InterstitialLoaded completion) {
  Outbox::record("MobileAds.Interstitial.load", {adUnitId});
  // The wrapper owns copies of the id and the completion because it may run after this call has
  // returned. The completion must not be empty.
  onLoadInterstitial(adUnitId, [adUnitId, completion = std::move(completion)](std::unique_ptr<InterstitialAd> ad,
                                                                              std::optional<AdError> error) {
    // An error decides the entry even if an ad came with it; both are passed on regardless.
    if (error) {
      Outbox::record("MobileAds.Interstitial.loadFailed", {adUnitId, error->toString()});
    } else if (ad) {
      Outbox::record("MobileAds.Interstitial.loaded", {adUnitId});
    } else {
      Outbox::record("MobileAds.Interstitial.loadedNothing", {adUnitId});
    }
    completion(std::move(ad), std::move(error));
  });
}

std::unique_ptr<BannerView> MobileAds::createBannerView(const std::string& adUnitId, AdSize size, AdPosition position) {
  Outbox::record("MobileAds.Banner.create", {adUnitId, std::to_string(size.width) + "x" + std::to_string(size.height),
                                             positionName(position)});
  return onCreateBannerView(adUnitId, size, position);
}

AdSize MobileAds::currentOrientationAnchoredAdaptiveBannerSize(int width) {
  AdSize size = onAdaptiveBannerSize(width);
  // Recorded after the hook because the entry holds the result, such as "320x50" for 320 by 50.
  Outbox::record("MobileAds.adaptiveBannerSize",
                 {std::to_string(width), std::to_string(size.width) + "x" + std::to_string(size.height)});
  return size;
}

MobileAds& MobileAds::current() {
  auto& sdk = installed();
  if (!sdk) sdk = std::make_unique<DesktopMobileAds>();
  return *sdk;
}

// Destroys the previous instance, so a reference from current() must not be kept across this call.
void MobileAds::setCurrent(std::unique_ptr<MobileAds> sdk) { installed() = std::move(sdk); }

}  // namespace engine
