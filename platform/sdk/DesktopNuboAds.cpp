/*
 * Plays the second ad network with test pages and a banner strip, answering through the caller's
 * listeners. Initialisation gates the loads: those issued too early queue in waiting_ and run once
 * it succeeds, while a show made too early fails. A full-screen load adds the placement to
 * loaded_, opening it takes it out again, and closing the page reports completion. The banner
 * keeps its own loaded placement and callbacks. Answers come a frame or a latency later, and
 * alive_ goes along with each delayed step.
 */
#include "platform/sdk/DesktopNuboAds.h"

#include <utility>

#include "platform/sdk/StandInAnswers.h"
#include "platform/sdk/StandInDelivery.h"
#include "platform/sdk/StandInScreen.h"

namespace engine {
namespace {

// True for exactly seven ASCII digits: "1234567" passes, "123456" and "12345a7" do not.
bool isGameId(const std::string& gameId) {
  if (gameId.size() != 7) return false;
  for (char c : gameId) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

DesktopNuboAds::DesktopNuboAds() = default;

DesktopNuboAds::~DesktopNuboAds() {
  StandInScreen::remove(page_);
  StandInScreen::remove(banner_);
}

std::optional<std::map<std::string, std::string>> DesktopNuboAds::metaData(const std::string& category) const {
  auto it = metaData_.find(category);
  if (it == metaData_.end()) return std::nullopt;
  return it->second;
}

void DesktopNuboAds::onInitialize(const std::string& gameId, bool, InitializationListener listener) {
  if (initialisation_ == Initialisation::Done) {
    StandInDelivery::nextFrame(alive_, [listener] { listener.onInitializationComplete(); });
    return;
  }
  // Queued before the Pending test, so a call made during a running initialisation shares its
  // outcome. That outcome is judged by the game id of the call that started it. After a failure
  // the state is Failed, and a new call starts over.
  initListeners_.push_back(std::move(listener));
  if (initialisation_ == Initialisation::Pending) return;
  initialisation_ = Initialisation::Pending;
  StandInDelivery::afterLatency(alive_, [this, gameId] {
    const std::string& answer = StandInAnswers::get("nubo.init");
    std::optional<std::pair<InitializationError, std::string>> failure;
    if (!isGameId(gameId)) {
      failure = {{InitializationError::InvalidArgument, "The game id \"" + gameId + "\" is not seven digits."}};
    } else if (answer == "invalid") {
      failure = {{InitializationError::InvalidArgument, "The game id is not known."}};
    } else if (answer == "internal") {
      failure = {{InitializationError::InternalError, "Internal error."}};
    }
    // The list is taken out first, so a listener that initialises again adds to a fresh list and
    // does not disturb the loop below.
    auto listeners = std::move(initListeners_);
    initListeners_.clear();
    // The state is set and the waiting loads are started before the listeners run, so a listener
    // already sees the finished state.
    initialised(!failure);
    for (const auto& each : listeners) {
      if (failure) {
        each.onInitializationFailed(failure->first, failure->second);
      } else {
        each.onInitializationComplete();
      }
    }
  });
}

void DesktopNuboAds::initialised(bool succeeded) {
  initialisation_ = succeeded ? Initialisation::Done : Initialisation::Failed;
  // A failure leaves waiting_ untouched; its steps stay queued until a later attempt succeeds.
  if (!succeeded) return;
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& step : waiting) step();
}

void DesktopNuboAds::whenInitialised(std::function<void()> step) {
  if (initialisation_ == Initialisation::Done) {
    step();
  } else {
    waiting_.push_back(std::move(step));
  }
}

void DesktopNuboAds::onSetMetaData(const MetaData& metaData) {
  // Values merge into the category: new keys are added, equal keys overwritten, and keys not
  // mentioned keep their earlier value.
  auto& values = metaData_[metaData.category()];
  for (const auto& [key, value] : metaData.values()) values[key] = value;
}

void DesktopNuboAds::onLoad(const std::string& placementId, LoadListener listener) {
  // The latency starts once initialisation is done, so a queued load waits for both.
  whenInitialised([this, placementId, listener] {
    StandInDelivery::afterLatency(alive_, [this, placementId, listener] {
      const std::string& answer = StandInAnswers::get("nubo.interstitial");
      if (answer == "nofill") {
        // A failed load also drops the placement if an earlier load had filled it.
        loaded_.erase(placementId);
        listener.onFailedToLoad(placementId, LoadError::NoFill, "No fill for placement " + placementId + ".");
      } else if (answer == "timeout") {
        loaded_.erase(placementId);
        listener.onFailedToLoad(placementId, LoadError::Timeout, "The load took too long.");
      } else if (answer == "internal") {
        loaded_.erase(placementId);
        listener.onFailedToLoad(placementId, LoadError::InternalError, "Internal error.");
      } else {
        loaded_.insert(placementId);
        listener.onAdLoaded(placementId);
      }
    });
  });
}

void DesktopNuboAds::onShow(const std::string& placementId, ShowListener listener) {
  StandInDelivery::nextFrame(alive_, [this, placementId, listener] {
    const std::string& answer = StandInAnswers::get("nubo.interstitialShow");
    // These tests run on the next frame, and their order decides which error is reported. Of two
    // shows made in one frame, once one has opened its page the other is told that another ad is
    // showing.
    if (initialisation_ != Initialisation::Done) {
      listener.onShowFailure(placementId, ShowError::NotInitialized, "The SDK is not initialised.");
    } else if (page_) {
      listener.onShowFailure(placementId, ShowError::InternalError, "Another ad is showing.");
    } else if (answer == "noconnection") {
      listener.onShowFailure(placementId, ShowError::NoConnection, "No connection.");
    } else if (answer == "internal") {
      listener.onShowFailure(placementId, ShowError::InternalError, "Internal error.");
    } else if (answer == "notready" || loaded_.count(placementId) == 0) {
      listener.onShowFailure(placementId, ShowError::NotReady, "Placement " + placementId + " is not ready.");
    } else {
      open(placementId, listener);
    }
  });
}

void DesktopNuboAds::open(const std::string& placementId, ShowListener listener) {
  // A shown placement is spent; the next show needs a new load.
  loaded_.erase(placementId);
  // Kept for the click handler and closePage, which run after this call has returned.
  shownPlacement_ = placementId;
  shownListener_ = listener;
  auto closing = [this, alive = std::weak_ptr<int>(alive_)] {
    if (!alive.expired()) closePage();
  };
  GameObject& page = StandInScreen::page(
      "TestInterstitial", "Test advertisement",
      "A stand-in for the second ad network's placement " + placementId +
          ". No real ad is shown, nothing is fetched and nothing is tracked. The game waits beneath it.",
      closing);
  page_ = &page;
  StandInScreen::adBody(page, placementId)
      .onClick.AddListener([this, alive = std::weak_ptr<int>(alive_)] {
        StandInDelivery::nextFrame(alive, [this] {
          if (shownListener_.onShowClick) shownListener_.onShowClick(shownPlacement_);
        });
      });
  StandInScreen::coverGame(page, closing);
  listener.onShowStart(placementId);
}

void DesktopNuboAds::closePage() {
  // With no page up there is no show to complete, so the listener is not called.
  if (!page_) return;
  StandInScreen::remove(page_);
  // Copies are captured, so a show that opens before this runs cannot swap in its own placement or
  // listener.
  StandInDelivery::nextFrame(alive_, [placement = shownPlacement_, listener = shownListener_] {
    listener.onShowComplete(placement, ShowCompletionState::Completed);
  });
}

void DesktopNuboAds::onBannerSetPosition(BannerPosition position) { bannerPosition_ = position; }

void DesktopNuboAds::onBannerLoad(const std::string& placementId, BannerLoadOptions options) {
  whenInitialised([this, placementId, options] {
    StandInDelivery::afterLatency(alive_, [this, placementId, options] {
      if (StandInAnswers::get("nubo.banner") == "nofill") {
        options.errorCallback("No fill for banner placement " + placementId + ".");
        return;
      }
      // One placement is remembered; loading another replaces it, and a show of the first then
      // does nothing.
      bannerLoaded_ = placementId;
      options.loadCallback();
    });
  });
}

void DesktopNuboAds::onBannerShow(const std::string& placementId, BannerShowOptions options) {
  StandInDelivery::nextFrame(alive_, [this, placementId, options] {
    // A show for a placement other than the loaded one ends silently, with no callback.
    if (bannerLoaded_ != placementId) return;
    bannerShown_ = options;
    makeBanner();
    if (GameObject* banner = banner_.get()) banner->SetActive(true);
    options.showCallback();
  });
}

void DesktopNuboAds::makeBanner() {
  // A new position takes effect with the next show.
  if (banner_) StandInScreen::remove(banner_);
  // A 6.4 : 1 strip two thirds as wide as the canvas, at the chosen edge's centre.
  banner_ = &StandInScreen::banner(bannerPosition_ == BannerPosition::TopCenter, {720, 112},
                                   "second ad network stand-in - no real ad",
                                   [this, alive = std::weak_ptr<int>(alive_)] {
                                     StandInDelivery::nextFrame(alive, [this] {
                                       if (bannerShown_.clickCallback) bannerShown_.clickCallback();
                                     });
                                   });
}

void DesktopNuboAds::onBannerHide(bool destroy) {
  if (GameObject* banner = banner_.get()) {
    banner->SetActive(false);
    // The options are copied, since another show may replace bannerShown_ before the callback
    // runs.
    StandInDelivery::nextFrame(alive_, [options = bannerShown_] {
      if (options.hideCallback) options.hideCallback();
    });
  }
  if (destroy) {
    // A plain hide keeps bannerLoaded_, so the placement can be shown again without a load.
    // Destroying the banner forgets it, so that placement needs a new load first.
    StandInScreen::remove(banner_);
    bannerLoaded_.clear();
  }
}

}  // namespace engine
