/*
 * Turns the configured test answers into load errors, ads and paid values, and works out banner
 * sizes. An interstitial load first asks loadError, then handles the answer that yields no ad, and
 * otherwise builds a test ad. The helpers it uses are static, so the delayed load needs no pointer
 * to this object.
 */
#include "platform/sdk/DesktopMobileAds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/device/Screen.h"
#include "platform/sdk/DesktopBannerView.h"
#include "platform/sdk/DesktopInterstitialAd.h"
#include "platform/sdk/StandInAnswers.h"
#include "platform/sdk/StandInDelivery.h"

namespace engine {

std::optional<AdError> DesktopMobileAds::loadError(const std::string& key, const std::string& adUnitId) {
  if (adUnitId.empty()) return AdError{AdErrorCode::InvalidRequest, "The ad unit id is empty."};
  const std::string& answer = StandInAnswers::get(key);
  // An answer not listed here counts as a fill, so "empty" passes through and is left to
  // onLoadInterstitial.
  if (answer == "nofill") return AdError{AdErrorCode::NoFill, "No ad to show."};
  if (answer == "network") return AdError{AdErrorCode::NetworkError, "The network cannot be reached."};
  if (answer == "internal") return AdError{AdErrorCode::InternalError, "Internal error."};
  if (answer == "invalid") return AdError{AdErrorCode::InvalidRequest, "The ad request is invalid."};
  return std::nullopt;
}

std::optional<AdValue> DesktopMobileAds::paidValue() {
  const std::string& answer = StandInAnswers::get("admob.paid");
  const auto space = answer.find(' ');
  if (answer == "none" || space == std::string::npos) return std::nullopt;
  // The text before the first space is the number and the rest is kept as text: "5000 USD" gives
  // 5000 and "USD". A first part that does not start with a number reads as 0.
  return AdValue{std::atoll(answer.substr(0, space).c_str()), answer.substr(space + 1)};
}

std::string DesktopMobileAds::responseInfo(const std::string& adUnitId) {
  return "{ \"adapter\": \"desktop test stand-in\", \"adUnitId\": \"" + adUnitId + "\", \"network\": \"none\" }";
}

void DesktopMobileAds::onLoadInterstitial(const std::string& adUnitId, InterstitialLoaded completion) {
  StandInDelivery::afterLatency([adUnitId, completion = std::move(completion)] {
    if (auto error = loadError("admob.interstitial", adUnitId)) {
      completion(nullptr, error);
    } else if (StandInAnswers::get("admob.interstitial") == "empty") {
      // Neither an ad nor an error is passed, so the completion has to test both.
      completion(nullptr, std::nullopt);
    } else {
      completion(std::make_unique<DesktopInterstitialAd>(adUnitId), std::nullopt);
    }
  });
}

std::unique_ptr<BannerView> DesktopMobileAds::onCreateBannerView(const std::string& adUnitId, AdSize size,
                                                                 AdPosition position) {
  return std::make_unique<DesktopBannerView>(adUnitId, size, position);
}

AdSize DesktopMobileAds::onAdaptiveBannerSize(int width) {
  const int wide = width == AdSize::FullWidth ? Screen::width() : std::max(width, 1);
  // An eighth of the width, at least 50 pixels and at most 15% of the screen's height.
  const int most = std::max(50, static_cast<int>(std::lround(Screen::height() * 0.15)));
  // A width of 1080 on a screen 1920 high gives 135, within 50 to 288. On a screen 300 high, 15%
  // is 45, so the upper limit is raised to 50, as std::clamp needs a lower bound no greater than
  // the upper.
  return {wide, std::clamp(static_cast<int>(std::lround(wide / 8.0)), 50, most)};
}

}  // namespace engine
