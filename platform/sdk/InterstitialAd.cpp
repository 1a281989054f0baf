/*
 * Forwards the game's calls on an ad to the hooks of an implementation, and turns that
 * implementation's raise calls into the public events. For show, destroy and the raise methods the
 * outbox entry is written before the hook or the handlers run, so anything those record in turn
 * comes after its cause. The ad unit id is the first argument of these entries.
 */
#include "platform/sdk/InterstitialAd.h"

#include <vector>

#include "platform/base/Outbox.h"

namespace engine {
namespace {

void record(const std::string& name, std::vector<std::string> args = {}) {
  Outbox::record("MobileAds.Interstitial." + name, std::move(args));
}

}  // namespace

// Asks the hook first because the entry includes its answer.
bool InterstitialAd::canShowAd() {
  const bool can = onCanShowAd();
  record("canShowAd", {adUnitId_, can ? "true" : "false"});
  return can;
}

void InterstitialAd::show() {
  record("show", {adUnitId_});
  onShow();
}

void InterstitialAd::destroy() {
  record("destroy", {adUnitId_});
  onDestroy();
}

std::string InterstitialAd::responseInfo() { return onResponseInfo(); }

void InterstitialAd::raisePaid(const AdValue& value) {
  record("paid", {adUnitId_, std::to_string(value.value), value.currencyCode});
  onAdPaid.Invoke(value);
}

void InterstitialAd::raiseImpressionRecorded() {
  record("impressionRecorded", {adUnitId_});
  onAdImpressionRecorded.Invoke();
}

void InterstitialAd::raiseClicked() {
  record("clicked", {adUnitId_});
  onAdClicked.Invoke();
}

void InterstitialAd::raiseOpened() {
  record("fullScreenContentOpened", {adUnitId_});
  onAdFullScreenContentOpened.Invoke();
}

void InterstitialAd::raiseClosed() {
  record("fullScreenContentClosed", {adUnitId_});
  onAdFullScreenContentClosed.Invoke();
}

void InterstitialAd::raiseFailed(const AdError& error) {
  record("fullScreenContentFailed", {adUnitId_, error.toString()});
  onAdFullScreenContentFailed.Invoke(error);
}

}  // namespace engine
