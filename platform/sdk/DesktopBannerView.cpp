/*
 * Acts out a banner's life on desktop: a delayed load, a strip on the screen, and a full-screen
 * page after a click. Work is deferred through StandInDelivery, so state is checked again when it
 * runs. Listeners may destroy or delete the view from inside an event, which is why alive_ is
 * watched through weak pointers between one event and the next.
 */
#include "platform/sdk/DesktopBannerView.h"

#include "platform/engine/CanvasSpace.h"
#include "platform/sdk/DesktopMobileAds.h"
#include "platform/sdk/StandInAnswers.h"
#include "platform/sdk/StandInDelivery.h"
#include "platform/sdk/StandInScreen.h"

namespace engine {

DesktopBannerView::DesktopBannerView(std::string adUnitId, AdSize size, AdPosition position)
    : BannerView(std::move(adUnitId), size, position) {}

DesktopBannerView::~DesktopBannerView() { removeAll(); }

void DesktopBannerView::onLoadAd() {
  if (destroyed_) return;
  StandInDelivery::afterLatency(alive_, [this] {
    if (destroyed_) return;
    if (auto error = DesktopMobileAds::loadError("admob.banner", adUnitId())) {
      raiseLoadFailed(*error);
      return;
    }
    loaded();
  });
}

void DesktopBannerView::loaded() {
  hasAd_ = true;
  // The strip is in place before the loaded event, so a listener that calls hide() or show() acts
  // on it.
  makeStrip();
  std::weak_ptr<int> alive = alive_;
  raiseLoaded();
  // A hidden banner records no impression and earns nothing for this load; a later show() does not
  // make up for it.
  if (alive.expired() || destroyed_ || !visible_) return;
  raiseImpressionRecorded();
  if (alive.expired() || destroyed_) return;
  if (auto paid = DesktopMobileAds::paidValue()) raisePaid(*paid);
}

void DesktopBannerView::makeStrip() {
  // A repeated load keeps the strip that is already there.
  if (strip_) return;
  // Sizes come in screen pixels and the strip needs canvas units: at a scale factor of 2, a height
  // of 100 pixels becomes 50 units.
  const float units = 1.0f / CanvasSpace::scaleFactor();
  const Vector2 stripSize{static_cast<float>(size().width) * units, static_cast<float>(size().height) * units};
  GameObject& layer = StandInScreen::banner(position() == AdPosition::Top, stripSize,
                                            "mobile-ads network stand-in - no real ad",
                                            [this, alive = std::weak_ptr<int>(alive_)] {
                                              if (!alive.expired()) clicked();
                                            });
  strip_ = &layer;
  // A banner hidden before its ad arrived gets its strip, but inactive.
  layer.SetActive(visible_);
}

void DesktopBannerView::clicked() {
  if (page_) return;
  StandInDelivery::nextFrame(alive_, [this] {
    // Two presses in one frame both pass the check above; the second one stops here because the
    // first has opened the page.
    if (destroyed_ || page_) return;
    std::weak_ptr<int> alive = alive_;
    raiseClicked();
    if (alive.expired() || destroyed_) return;
    auto close = [this, alive] {
      if (!alive.expired()) closePage();
    };
    GameObject& page = StandInScreen::page(
        "TestAdPage", "Test ad page",
        "A real banner would open its advertiser's page now. Nothing was opened and nothing is tracked.", close);
    page_ = &page;
    StandInScreen::coverGame(page, close);
    raiseOpened();
  });
}

void DesktopBannerView::closePage() {
  if (!page_) return;
  StandInScreen::remove(page_);
  StandInDelivery::nextFrame(alive_, [this] { raiseClosed(); });
}

void DesktopBannerView::onShow() {
  visible_ = true;
  if (GameObject* strip = strip_.get()) strip->SetActive(true);
}

void DesktopBannerView::onHide() {
  visible_ = false;
  if (GameObject* strip = strip_.get()) strip->SetActive(false);
}

void DesktopBannerView::onDestroy() {
  // Set before the removal and never cleared, so a load or click still waiting for delivery
  // returns without raising anything.
  destroyed_ = true;
  removeAll();
}

std::string DesktopBannerView::onResponseInfo() { return hasAd_ ? DesktopMobileAds::responseInfo(adUnitId()) : ""; }

void DesktopBannerView::removeAll() {
  if (strip_) StandInScreen::remove(strip_);
  if (page_) StandInScreen::remove(page_);
}

}  // namespace engine
