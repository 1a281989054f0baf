#pragma once

#include <optional>
#include <string>

#include "platform/sdk/MobileAds.h"

namespace engine {

/// The desktop stand-in of the mobile-ads SDK, in honest test mode: no network, no
/// tracking, no real ads. Loads answer after the stand-ins' latency as the "admob.*"
/// answers say (an empty ad unit id is always refused); its interstitials and banners are
/// test pages and strips (`DesktopInterstitialAd`, `DesktopBannerView`).
class DesktopMobileAds : public MobileAds {
 public:
  /// The error a load answers for the answer `key` ("admob.interstitial", "admob.banner")
  /// and `adUnitId`; nothing when it fills.
  static std::optional<AdError> loadError(const std::string& key, const std::string& adUnitId);
  /// The value a shown ad reports as paid ("admob.paid"), if any.
  static std::optional<AdValue> paidValue();
  /// The response info of a stand-in ad.
  static std::string responseInfo(const std::string& adUnitId);

 protected:
  void onLoadInterstitial(const std::string& adUnitId, InterstitialLoaded completion) override;
  std::unique_ptr<BannerView> onCreateBannerView(const std::string& adUnitId, AdSize size,
                                                 AdPosition position) override;
  AdSize onAdaptiveBannerSize(int width) override;
};

}  // namespace engine
