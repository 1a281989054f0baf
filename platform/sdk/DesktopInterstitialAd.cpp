/*
 * Runs one test interstitial from its single show to its close. The state leaves Loaded at the
 * first show, which opens the page or raises a failure on the next frame, and closing the page
 * raises the closed event a frame later. Event handlers run inside these steps and may end the
 * ad's life, so the page's callbacks watch alive_ through a weak pointer.
 */
#include "platform/sdk/DesktopInterstitialAd.h"

#include "platform/sdk/DesktopMobileAds.h"
#include "platform/sdk/StandInAnswers.h"
#include "platform/sdk/StandInDelivery.h"
#include "platform/sdk/StandInScreen.h"

namespace engine {

DesktopInterstitialAd::DesktopInterstitialAd(std::string adUnitId) : InterstitialAd(std::move(adUnitId)) {}

DesktopInterstitialAd::~DesktopInterstitialAd() { removePage(); }

bool DesktopInterstitialAd::onCanShowAd() { return state_ == State::Loaded; }

void DesktopInterstitialAd::onShow() {
  const bool ready = state_ == State::Loaded;
  // Spent is set now, not on the next frame, so a second show in the same frame finds the ad used
  // up. The ad is spent even when the answer then refuses to open it.
  if (ready) state_ = State::Spent;
  const bool opens = ready && StandInAnswers::get("admob.interstitialShow") == "ok";
  StandInDelivery::nextFrame(alive_, [this, ready, opens] {
    if (opens) {
      open();
    } else if (!ready) {
      raiseFailed({AdErrorCode::InternalError, "The ad has already been shown or was destroyed."});
    } else {
      raiseFailed({AdErrorCode::InternalError, "The test ad could not be opened."});
    }
  });
}

void DesktopInterstitialAd::onDestroy() {
  state_ = State::Destroyed;
  removePage();
}

std::string DesktopInterstitialAd::onResponseInfo() { return DesktopMobileAds::responseInfo(adUnitId()); }

void DesktopInterstitialAd::open() {
  auto closing = [this, alive = std::weak_ptr<int>(alive_)] {
    if (!alive.expired()) close();
  };
  GameObject& page = StandInScreen::page(
      "TestInterstitial", "Test advertisement",
      "A stand-in for the mobile-ads network's interstitial. No real ad is shown, nothing is fetched and nothing "
      "is tracked. The game waits beneath it.",
      closing);
  page_ = &page;
  Button& body = StandInScreen::adBody(page, adUnitId());
  body.onClick.AddListener([this, alive = std::weak_ptr<int>(alive_)] {
    StandInDelivery::nextFrame(alive, [this] { raiseClicked(); });
  });
  StandInScreen::coverGame(page, closing);
  // A handler may destroy this ad (or its owner may let it go); stop raising if it did.
  std::weak_ptr<int> alive = alive_;
  // The weak pointer is tested first, because state_ may be read only while the ad still exists.
  auto gone = [&] { return alive.expired() || state_ == State::Destroyed; };
  raiseOpened();
  if (gone()) return;
  raiseImpressionRecorded();
  if (gone()) return;
  if (auto paid = DesktopMobileAds::paidValue()) raisePaid(*paid);
}

void DesktopInterstitialAd::close() {
  // Without a page there is nothing to close, so no closed event is raised.
  if (!page_) return;
  removePage();
  StandInDelivery::nextFrame(alive_, [this] { raiseClosed(); });
}

void DesktopInterstitialAd::removePage() {
  if (page_) StandInScreen::remove(page_);
}

}  // namespace engine
