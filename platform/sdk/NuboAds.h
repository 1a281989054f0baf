#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/sdk/MetaData.h"

namespace engine {

/// The second ad network's SDK: initialise with the game id, metadata records, full-screen
/// placements loaded and shown with listeners, and a banner at a screen position. Listeners
/// and callbacks are called on the main thread on a later frame, never inside the call.
/// Every call and every listener call is recorded in the outbox ("NuboAds.<name>").
class NuboAds {
 public:
  enum class InitializationError { InternalError, InvalidArgument };
  enum class LoadError { InternalError, NoFill, Timeout };
  enum class ShowError { NotInitialized, NotReady, NoConnection, InternalError };
  enum class ShowCompletionState { Completed, Skipped };
  enum class BannerPosition { TopCenter, BottomCenter };

  struct InitializationListener {
    std::function<void()> onInitializationComplete;
    std::function<void(InitializationError error, const std::string& message)> onInitializationFailed;
  };
  struct LoadListener {
    std::function<void(const std::string& placementId)> onAdLoaded;
    std::function<void(const std::string& placementId, LoadError error, const std::string& message)> onFailedToLoad;
  };
  struct ShowListener {
    std::function<void(const std::string& placementId, ShowError error, const std::string& message)> onShowFailure;
    std::function<void(const std::string& placementId)> onShowStart;
    std::function<void(const std::string& placementId)> onShowClick;
    std::function<void(const std::string& placementId, ShowCompletionState state)> onShowComplete;
  };
  struct BannerLoadOptions {
    std::function<void()> loadCallback;
    std::function<void(const std::string& message)> errorCallback;
  };
  struct BannerShowOptions {
    std::function<void()> clickCallback;
    std::function<void()> hideCallback;
    std::function<void()> showCallback;
  };

  static const char* name(InitializationError error);
  static const char* name(LoadError error);
  static const char* name(ShowError error);
  static const char* name(ShowCompletionState state);

  virtual ~NuboAds() = default;

  void initialize(const std::string& gameId, bool testMode, InitializationListener listener);
  void setMetaData(const MetaData& metaData);
  void load(const std::string& placementId, LoadListener listener);
  void show(const std::string& placementId, ShowListener listener);
  void bannerSetPosition(BannerPosition position);
  void bannerLoad(const std::string& placementId, BannerLoadOptions options);
  void bannerShow(const std::string& placementId, BannerShowOptions options);
  /// Hides the banner; it stays loaded unless `destroy`.
  void bannerHide(bool destroy = false);

  /// The process-wide SDK: the desktop stand-in unless another one was installed.
  static NuboAds& current();
  /// Installs `sdk` (null restores the desktop stand-in).
  static void setCurrent(std::unique_ptr<NuboAds> sdk);

 protected:
  virtual void onInitialize(const std::string& gameId, bool testMode, InitializationListener listener) = 0;
  virtual void onSetMetaData(const MetaData& metaData) = 0;
  virtual void onLoad(const std::string& placementId, LoadListener listener) = 0;
  virtual void onShow(const std::string& placementId, ShowListener listener) = 0;
  virtual void onBannerSetPosition(BannerPosition position) = 0;
  virtual void onBannerLoad(const std::string& placementId, BannerLoadOptions options) = 0;
  virtual void onBannerShow(const std::string& placementId, BannerShowOptions options) = 0;
  virtual void onBannerHide(bool destroy) = 0;
};

}  // namespace engine
