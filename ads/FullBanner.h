#pragma once

#include <memory>
#include <string>

#include "platform/device/WallClock.h"
#include "platform/engine/Component.h"
#include "platform/sdk/InterstitialAd.h"

/// Full-screen interstitial ads between parts of the game, kept apart in time. It holds one
/// interstitial of the mobile-ads network (the first network) and loads the second
/// network's interstitial placement, the fallback when the first has nothing ready. Nothing
/// loads or shows before consent allows ads. One live component serves the whole process
/// and survives scene loads; a second one removes its own object.
class FullBanner : public engine::Component {
 public:
  /// The second network's placement on Android and every platform but the iPhone.
  std::string _androidAdUnitId = "Interstitial_Android";
  /// The second network's placement on the iPhone.
  std::string _iOsAdUnitId = "Interstitial_iOS";
  /// The loaded first-network interstitial; destroyed before it is replaced.
  std::unique_ptr<engine::InterstitialAd> interstitial;

  // Process-wide state, in memory only: a restart starts afresh.
  /// The one live component.
  static inline engine::Ref<FullBanner> instance;
  /// The second network reported a loaded interstitial and no failure since.
  static inline bool isNuboLoad = false;
  /// The earliest moment at which a paced interstitial may be shown (UTC).
  static inline engine::WallClock::TimePoint nextTimeAd = engine::WallClock::TimePoint::min();
  /// An interstitial show was issued in this process; never cleared.
  static inline bool isShowed = false;

  void Awake() override;

  /// The paced request, made when a run ends: shows an ad once the pause since the last one
  /// has passed.
  static void showInterstitial();
  /// The once-per-process request, made when the level selection is shown.
  static void showInterstitialOneTime();

  /// Starts loading both interstitials when consent allows ads.
  void LoadAds();
  /// Loads a first-network interstitial for `_adUnitId`.
  void LoadInterstitialAd(const std::string& _adUnitId);
  void DestroyAd();
  /// Shows the held first-network interstitial without pacing or consent test.
  void ShowAds();
  /// Loads the second network's placement.
  void LoadAd();
  /// Shows the second network's placement.
  void ShowAd();

  /// The common show step of both entry points.
  void showInterstitialSure();
  /// The pacing time has passed (writes its reckoning to the debug log).
  static bool HaPassatTemps();
  /// The next paced ad no sooner than `seconds` from now.
  void AddTime(int seconds);
  /// Loads the first network's interstitial with the unit id of the platform.
  void LoadInterstitialAdmob();
  void RegisterEventHandlers(engine::InterstitialAd& ad);
  std::string getNuboID() const;
};
