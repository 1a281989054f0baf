#pragma once

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/sdk/BannerView.h"

/// A small banner along an edge of the screen. It prefers the mobile-ads network's anchored
/// adaptive banner (the first network) and falls back to the second network's banner at
/// the bottom centre when that one fails to load or after the page a click on it opened
/// has been closed. It also initialises the second network. The banner outlives the scene:
/// the next scene's component finds it loaded and requests no other.
class AdmobSmall : public engine::Component {
 public:
  /// The second network's banner placement on Android and every platform but the iPhone.
  std::string _androidAdUnitId = "Banner_Android";
  /// The second network's banner placement on the iPhone.
  std::string _iOsAdUnitId = "Banner_iOS";
  /// The first-network banner sits at the top (true) or at the bottom.
  bool isTop = false;
  /// Banners are wanted in this scene; false removes any banner when the scene starts.
  bool loadFirst = true;

  // Process-wide state, in memory only.
  /// The current first-network banner view; hidden and destroyed before a new one is made.
  static inline std::unique_ptr<engine::BannerView> bannerView;
  /// The current banner view has loaded an ad and has neither failed nor had its page closed since.
  static inline bool isLoaded = false;

  void Start() override;

  /// The start-up step: the gates (debug switch, `loadFirst`, consent), the second
  /// network's initialisation and, unless one is loaded, a banner request. Runs before the
  /// first frame, and again from the consent flow once ads may be requested.
  void startUp();
  /// Requests a first-network banner with the unit id of the platform.
  void RequestBanner();
  /// No banner of either network any more.
  static void removeBanner();
  /// Shows the loaded first-network banner, or else falls back to the second network's.
  void showBanner();
  /// Loads the second network's banner.
  void LoadBanner();
  void OnBannerLoaded();
  /// Shows the second network's banner.
  void ShowBannerAd();
  static void OnBannerError(const std::string& message);
  std::string getNuboID() const;

 private:
  // The banner view's events may come after this component has gone (the banner outlives
  // its scene), so they act with the placement it had, not with the component.
  static void showBannerOf(const std::string& placement);
  static void loadBannerOf(const std::string& placement);
  static void onBannerLoadedOf(const std::string& placement);
  static void showBannerAdOf(const std::string& placement);
  void attachEventHandlers(engine::BannerView& view);
};
