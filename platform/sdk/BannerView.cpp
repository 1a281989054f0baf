/*
 * Puts an outbox record in front of every banner call and event, then passes control on. Calls go
 * down to the virtual hooks of the implementation, and the implementation comes back up through
 * the raise methods, which invoke the listeners.
 */
#include "platform/sdk/BannerView.h"

#include <vector>

#include "platform/base/Outbox.h"

namespace engine {
namespace {

void record(const std::string& name, std::vector<std::string> args) {
  Outbox::record("MobileAds.Banner." + name, std::move(args));
}

}  // namespace

// The request is dropped here: the hook takes no argument, and the record holds just the ad unit.
void BannerView::loadAd(const AdRequest&) {
  record("loadAd", {adUnitId_});
  onLoadAd();
}

void BannerView::show() {
  record("show", {adUnitId_});
  onShow();
}

void BannerView::hide() {
  record("hide", {adUnitId_});
  onHide();
}

void BannerView::destroy() {
  record("destroy", {adUnitId_});
  onDestroy();
}

std::string BannerView::responseInfo() { return onResponseInfo(); }

void BannerView::raiseLoaded() {
  record("loaded", {adUnitId_});
  onBannerAdLoaded.Invoke();
}

void BannerView::raiseLoadFailed(const AdError& error) {
  record("loadFailed", {adUnitId_, error.toString()});
  onBannerAdLoadFailed.Invoke(error);
}

void BannerView::raisePaid(const AdValue& value) {
  // The amount is written unscaled, in millionths: 1.5 units of currency appear as "1500000".
  record("paid", {adUnitId_, std::to_string(value.value), value.currencyCode});
  onAdPaid.Invoke(value);
}

void BannerView::raiseImpressionRecorded() {
  record("impressionRecorded", {adUnitId_});
  onAdImpressionRecorded.Invoke();
}

void BannerView::raiseClicked() {
  record("clicked", {adUnitId_});
  onAdClicked.Invoke();
}

void BannerView::raiseOpened() {
  record("fullScreenContentOpened", {adUnitId_});
  onAdFullScreenContentOpened.Invoke();
}

void BannerView::raiseClosed() {
  record("fullScreenContentClosed", {adUnitId_});
  onAdFullScreenContentClosed.Invoke();
}

}  // namespace engine
