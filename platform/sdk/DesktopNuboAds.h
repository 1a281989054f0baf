#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/sdk/NuboAds.h"

namespace engine {

class GameObject;

/// The desktop stand-in of the second ad network's SDK, in honest test mode: no network,
/// no tracking, no real ads. Initialisation, placement loads and shows and the banner
/// answer as the "nubo.*" answers say; loads issued before initialisation has completed
/// wait for it. A shown placement is the full-screen page "TestInterstitial" (the game
/// waits beneath it until "ButtonCloseAd" or the back key); the banner is the strip
/// "TestBanner" at the bottom centre (or the top centre).
class DesktopNuboAds : public NuboAds {
 public:
  DesktopNuboAds();
  ~DesktopNuboAds() override;

  /// The values last applied for `category`, if any.
  std::optional<std::map<std::string, std::string>> metaData(const std::string& category) const;

 protected:
  void onInitialize(const std::string& gameId, bool testMode, InitializationListener listener) override;
  void onSetMetaData(const MetaData& metaData) override;
  void onLoad(const std::string& placementId, LoadListener listener) override;
  void onShow(const std::string& placementId, ShowListener listener) override;
  void onBannerSetPosition(BannerPosition position) override;
  void onBannerLoad(const std::string& placementId, BannerLoadOptions options) override;
  void onBannerShow(const std::string& placementId, BannerShowOptions options) override;
  void onBannerHide(bool destroy) override;

 private:
  enum class Initialisation { None, Pending, Done, Failed };

  void whenInitialised(std::function<void()> step);
  void initialised(bool succeeded);
  void open(const std::string& placementId, ShowListener listener);
  void closePage();
  void makeBanner();

  Initialisation initialisation_ = Initialisation::None;
  std::vector<InitializationListener> initListeners_;
  std::vector<std::function<void()>> waiting_;
  std::set<std::string> loaded_;
  std::map<std::string, std::map<std::string, std::string>> metaData_;
  Ref<GameObject> page_;
  std::string shownPlacement_;
  ShowListener shownListener_;
  BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
  std::string bannerLoaded_;
  Ref<GameObject> banner_;
  BannerShowOptions bannerShown_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace engine
