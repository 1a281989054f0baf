#pragma once

#include <string>
#include <utility>

#include "platform/base/Event.h"
#include "platform/sdk/AdTypes.h"

namespace engine {

/// A banner view of the mobile-ads SDK along the top or bottom edge of the screen (made by
/// `MobileAds::createBannerView`). It shows once it has loaded an ad, until hidden or
/// destroyed; it raises its events on the main thread on a later frame. Every call and
/// event is recorded in the outbox as "MobileAds.Banner.<name>".
class BannerView {
 public:
  virtual ~BannerView() = default;

  void loadAd(const AdRequest& request);
  void show();
  void hide();
  /// Removes the view; it loads and shows nothing more.
  void destroy();
  /// A printable account of the response that served the ad; empty when there is none.
  std::string responseInfo();
  const std::string& adUnitId() const { return adUnitId_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }

  Event<> onBannerAdLoaded;
  Event<AdError> onBannerAdLoadFailed;
  Event<AdValue> onAdPaid;
  Event<> onAdImpressionRecorded;
  Event<> onAdClicked;
  Event<> onAdFullScreenContentOpened;
  Event<> onAdFullScreenContentClosed;

 protected:
  BannerView(std::string adUnitId, AdSize size, AdPosition position)
      : adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

  virtual void onLoadAd() = 0;
  virtual void onShow() = 0;
  virtual void onHide() = 0;
  virtual void onDestroy() = 0;
  virtual std::string onResponseInfo() = 0;

  // An implementation raises the events through these, which record them first.
  void raiseLoaded();
  void raiseLoadFailed(const AdError& error);
  void raisePaid(const AdValue& value);
  void raiseImpressionRecorded();
  void raiseClicked();
  void raiseOpened();
  void raiseClosed();

 private:
  std::string adUnitId_;
  AdSize size_;
  AdPosition position_;
};

}  // namespace engine
