/*
 * Loads and shows interstitials from two networks through one surviving component. Awake claims
 * the instance and starts both loads. The static entry points test the pace or the once-only flag
 * and hand over to showInterstitialSure, which prefers the held first-network ad and otherwise
 * requests a new one and turns to the second network. The load callbacks fill interstitial and
 * isNuboLoad, which that step reads to choose.
 */
#include "ads/FullBanner.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <utility>

#include "ads/Admob.h"
#include "core/AppParams.h"
#include "platform/base/Debug.h"
#include "platform/device/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/sdk/MobileAds.h"
#include "platform/sdk/NuboAds.h"
#include "toolkit/Logs.h"
#include "toolkit/Platform.h"

using engine::Debug;
using engine::NuboAds;
using engine::WallClock;

namespace {

/// A moment as seconds since 1970, in floating point so that the earliest moment there
/// is stays far from overflow when two moments are subtracted.
double secondsOf(WallClock::TimePoint moment) {
  return std::chrono::duration<double>(moment.time_since_epoch()).count();
}

}  // namespace

void FullBanner::Awake() {
  // The early return keeps a duplicate from taking over the instance or starting a second pair of
  // loads.
  if (instance) {
    engine::GameObject::Destroy(&gameObject());
    return;
  }
  instance = this;
  engine::GameObject::DontDestroyOnLoad(&gameObject());
  LoadAds();
}

void FullBanner::showInterstitial() {
  if (!instance || !HaPassatTemps()) return;
  instance->showInterstitialSure();
}

void FullBanner::showInterstitialOneTime() {
  // There is no pacing test here, but a show made this way still starts the pause for the paced
  // ones. A paced show sets isShowed too, and so uses up this one chance. If nothing was ready,
  // the flag stays false and a later call tries again.
  if (!instance || isShowed) return;
  instance->showInterstitialSure();
}

void FullBanner::LoadAds() {
  // Without consent Awake leaves both networks unloaded; the consent flow calls this method again
  // once the flag is stored.
  if (!Admob::isConsentFormAccepted()) return;
  LoadInterstitialAdmob();
  LoadAd();
}

void FullBanner::LoadInterstitialAd(const std::string& _adUnitId) {
  // The old ad goes before the request is made, so until the callback delivers a new one
  // showInterstitialSure can offer only the second network's ad.
  if (interstitial) DestroyAd();
  Debug::Log("Loading interstitial ad.");
  engine::Ref<FullBanner> self(this);
  engine::MobileAds::current().loadInterstitial(
      _adUnitId, engine::AdRequest{},
      [self](std::unique_ptr<engine::InterstitialAd> ad, std::optional<engine::AdError> error) {
        // A failed load stores nothing and is not repeated here; the next showInterstitialSure
        // that finds no ad ready asks again.
        if (error) {
          Debug::LogError("Interstitial ad failed to load an ad with error : " + error->toString());
          return;
        }
        if (!ad) {
          Debug::LogError("Unexpected error: Interstitial load event fired with null ad and null error.");
          return;
        }
        Debug::Log("Interstitial ad loaded with response : " + ad->responseInfo());
        // The component may have gone while the ad loaded; then nobody holds the ad.
        if (!self) return;
        // Two loads can overlap, for example when a show request finds nothing ready while an
        // earlier load is still running. The later arrival wins, and the ad it replaces must be
        // destroyed first.
        if (self->interstitial) self->interstitial->destroy();
        self->interstitial = std::move(ad);
        self->RegisterEventHandlers(*self->interstitial);
      });
}

void FullBanner::DestroyAd() {
  if (!interstitial) return;
  Debug::Log("Destroying interstitial ad.");
  interstitial->destroy();
  interstitial.reset();
}

void FullBanner::ShowAds() {
  if (interstitial && interstitial->canShowAd()) {
    Debug::Log("Showing interstitial ad.");
    interstitial->show();
  } else {
    Debug::LogError("Interstitial ad is not ready yet.");
  }
}

void FullBanner::LoadAd() {
  const std::string placement = getNuboID();
  Debug::Log("Loading Ad: " + placement);
  engine::Ref<FullBanner> self(this);
  NuboAds::LoadListener listener;
  // The flag is static, so this callback needs no live component.
  listener.onAdLoaded = [](const std::string&) { isNuboLoad = true; };
  listener.onFailedToLoad = [self](const std::string& placementId, NuboAds::LoadError error,
                                   const std::string& message) {
    Debug::Log("Error loading Ad Unit: " + placementId + " - " + NuboAds::name(error) + " - " + message);
    isNuboLoad = false;
    if (self) self->LoadAd();
  };
  NuboAds::current().load(placement, std::move(listener));
}

void FullBanner::ShowAd() {
  const std::string placement = getNuboID();
  Debug::LogError("Showing Ad: " + placement);
  engine::Ref<FullBanner> self(this);
  NuboAds::ShowListener listener;
  listener.onShowFailure = [self](const std::string& placementId, NuboAds::ShowError error,
                                  const std::string& message) {
    Debug::Log("Error showing Ad Unit " + placementId + ": " + NuboAds::name(error) + " - " + message);
    // The flag drops so that showInterstitialSure does not choose this network again until a new
    // load reports success.
    isNuboLoad = false;
    if (self) self->LoadAd();
  };
  listener.onShowStart = [](const std::string&) {};
  listener.onShowClick = [](const std::string&) {};
  listener.onShowComplete = [](const std::string&, NuboAds::ShowCompletionState) {};
  NuboAds::current().show(placement, std::move(listener));
}

void FullBanner::showInterstitialSure() {
  // Neither entry point tests consent, so this line is what holds a show back. It comes first so
  // that a refusal starts no load and no pause and leaves isShowed alone.
  if (!Admob::isConsentFormAccepted()) return;
  if (interstitial && interstitial->canShowAd()) {
    isShowed = true;
    // The pause counts from the moment the show is issued, not from when the player closes the ad.
    AddTime(AppParams::SECONDS_AFTER_ADMOB);
    interstitial->show();
    return;
  }
  // The first network has nothing ready: it loads again at once, and the second network
  // stands in if it has an ad.
  LoadInterstitialAdmob();
  // If this network has nothing either, isShowed and nextTimeAd stay unchanged, so the next
  // request may try at once.
  if (isNuboLoad) {
    isShowed = true;
    AddTime(AppParams::SECONDS_AFTER_NUBO);
    ShowAd();
  }
}

bool FullBanner::HaPassatTemps() {
  // A positive result means the pause is over. If an ad at second 100 set a pause of 60, a check
  // at 130 gives 130 - 160 = -30 and fails, while one at 161 gives 1 and passes; exactly 0 still
  // fails. The initial nextTimeAd is the earliest moment there is, so the first check passes.
  const double seconds = secondsOf(WallClock::now()) - secondsOf(nextTimeAd);
  const bool passed = seconds > 0;
  char number[64];
  std::snprintf(number, sizeof number, "%.3f", seconds);
  Logs::info(std::string("Sha de mostrar anunci: ") + (passed ? "True" : "False") + " tempspassat: " + number);
  return passed;
}

// Sets the moment afresh instead of extending it: a second call restarts the pause from now,
// whatever was left of the first.
void FullBanner::AddTime(int seconds) { nextTimeAd = WallClock::now() + std::chrono::seconds(seconds); }

void FullBanner::LoadInterstitialAdmob() {
  std::string unitId;
  if (Platform::isAndroid()) {
    unitId = AppParams::admobAndroidFullid;
  } else if (Platform::isIPhone()) {
    unitId = AppParams::admobIphoneFullid;
  }
  LoadInterstitialAd(unitId);
}

// These handlers only write to the log. Closing an ad requests no successor; that happens when
// showInterstitialSure next finds nothing ready.
void FullBanner::RegisterEventHandlers(engine::InterstitialAd& ad) {
  ad.onAdPaid.AddListener([](const engine::AdValue& value) {
    Debug::Log("Interstitial ad paid " + std::to_string(value.value) + " " + value.currencyCode + ".");
  });
  ad.onAdImpressionRecorded.AddListener([] { Debug::Log("Interstitial ad recorded an impression."); });
  ad.onAdClicked.AddListener([] { Debug::Log("Interstitial ad was clicked."); });
  ad.onAdFullScreenContentOpened.AddListener([] { Debug::Log("Interstitial ad full screen content opened."); });
  ad.onAdFullScreenContentClosed.AddListener([] { Debug::Log("Interstitial ad full screen content closed."); });
  ad.onAdFullScreenContentFailed.AddListener([](const engine::AdError& error) {
    Debug::LogError("Interstitial ad failed to open full screen content with error : " + error.toString());
  });
}

std::string FullBanner::getNuboID() const {
  return engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer ? _iOsAdUnitId : _androidAdUnitId;
}
