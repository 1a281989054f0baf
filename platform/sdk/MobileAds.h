#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/AdTypes.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/InterstitialAd.h"

namespace engine {

/// The mobile-ads SDK (the game's first ad network): interstitials loaded for an ad unit,
/// banner views along an edge of the screen, and the adaptive banner size. Completions come
/// on the main thread on a later frame, never inside the call. Every call and completion is
/// recorded in the outbox ("MobileAds.<name>").
class MobileAds {
 public:
  /// The outcome of an interstitial load: an ad, or an error (a faulty SDK may give neither).
  using InterstitialLoaded = std::function<void(std::unique_ptr<InterstitialAd> ad, std::optional<AdError> error)>;

  virtual ~MobileAds() = default;

  /// Loads an interstitial for `adUnitId` (also an empty one, which the SDK refuses).
  void loadInterstitial(const std::string& adUnitId, const AdRequest& request, InterstitialLoaded completion);
  /// A banner view for `adUnitId` of `size` at `position`; it loads nothing until `loadAd`.
  std::unique_ptr<BannerView> createBannerView(const std::string& adUnitId, AdSize size, AdPosition position);
  /// The anchored adaptive banner size for the screen's current orientation, `width`
  /// pixels wide (`AdSize::FullWidth`: the screen's width).
  AdSize currentOrientationAnchoredAdaptiveBannerSize(int width);

  /// The process-wide SDK: the desktop stand-in unless another one was installed.
  static MobileAds& current();
  /// Installs `sdk` (null restores the desktop stand-in).
  static void setCurrent(std::unique_ptr<MobileAds> sdk);

 protected:
  virtual void onLoadInterstitial(const std::string& adUnitId, InterstitialLoaded completion) = 0;
  virtual std::unique_ptr<BannerView> onCreateBannerView(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) = 0;
  virtual AdSize onAdaptiveBannerSize(int width) = 0;
};

}  // namespace engine
