#pragma once

#include <string>
#include <utility>

#include "platform/base/Event.h"
#include "platform/sdk/AdTypes.h"

namespace engine {

/// A loaded full-screen interstitial of the mobile-ads SDK (made by `MobileAds::loadInterstitial`).
/// The game asks whether it can be shown, shows it once and destroys it; the ad raises its
/// events on the main thread on a later frame. Every call and event is recorded in the
/// outbox as "MobileAds.Interstitial.<name>".
class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;

  /// True while the ad is loaded and not yet shown.
  bool canShowAd();
  /// Opens the ad over the game.
  void show();
  /// Releases the ad; it can no longer be shown.
  void destroy();
  /// A printable account of the response that served the ad; empty when there is none.
  std::string responseInfo();
  const std::string& adUnitId() const { return adUnitId_; }

  Event<AdValue> onAdPaid;
  Event<> onAdImpressionRecorded;
  Event<> onAdClicked;
  Event<> onAdFullScreenContentOpened;
  Event<> onAdFullScreenContentClosed;
  Event<AdError> onAdFullScreenContentFailed;

 protected:
  explicit InterstitialAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}

  virtual bool onCanShowAd() = 0;
  virtual void onShow() = 0;
  virtual void onDestroy() = 0;
  virtual std::string onResponseInfo() = 0;

  // An implementation raises the events through these, which record them first.
  void raisePaid(const AdValue& value);
  void raiseImpressionRecorded();
  void raiseClicked();
  void raiseOpened();
  void raiseClosed();
  void raiseFailed(const AdError& error);

 private:
  std::string adUnitId_;
};

}  // namespace engine
