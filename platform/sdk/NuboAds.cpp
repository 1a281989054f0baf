/*
 * Records the calls made to the second ad network and the callbacks that come back, then leaves
 * the work to the hooks of the installed implementation. On the way down, a method writes its
 * entry and then calls its hook. On the way back, the listener handed to the hook has had its
 * functions replaced by wrappers that record first and then call the caller's own handler. The
 * implementation lives in a function-local static shared by current() and setCurrent().
 */
#include "platform/sdk/NuboAds.h"

#include <utility>
#include <vector>

#include "platform/base/Outbox.h"
#include "platform/sdk/DesktopNuboAds.h"

namespace engine {
namespace {

std::unique_ptr<NuboAds>& installed() {
  static std::unique_ptr<NuboAds> sdk;
  return sdk;
}

void record(const std::string& name, std::vector<std::string> args = {}) {
  Outbox::record("NuboAds." + name, std::move(args));
}

/// `handler` with its calls recorded as `name` and the arguments `describe` gives.
template <class... Args, class Describe>
std::function<void(Args...)> recorded(const std::string& name, std::function<void(Args...)> handler,
                                      Describe describe) {
  // Name, handler and describe are captured by value, because the wrapper is kept by the
  // implementation and called after the method that built it has returned. Reference arguments
  // stay references, so they need to live only as long as the callback itself.
  return [name, handler = std::move(handler), describe](Args... args) {
    record(name, describe(args...));
    // Callers may leave out handlers they don't need: the event is still recorded, and an
    // implementation can call the wrapper without testing it.
    if (handler) handler(args...);
  };
}

const char* positionName(NuboAds::BannerPosition position) {
  return position == NuboAds::BannerPosition::TopCenter ? "TOP_CENTER" : "BOTTOM_CENTER";
}

}  // namespace

// Any value other than InvalidArgument reads as "INTERNAL_ERROR", so a new enumerator needs its
// own case here.
const char* NuboAds::name(InitializationError error) {
  return error == InitializationError::InvalidArgument ? "INVALID_ARGUMENT" : "INTERNAL_ERROR";
}

const char* NuboAds::name(LoadError error) {
  switch (error) {
    case LoadError::InternalError: return "INTERNAL_ERROR";
    case LoadError::NoFill: return "NO_FILL";
    case LoadError::Timeout: return "TIMEOUT";
  }
  // Reached only by a value outside the enumerators, for instance one cast from an integer.
  return "INTERNAL_ERROR";
}

const char* NuboAds::name(ShowError error) {
  switch (error) {
    case ShowError::NotInitialized: return "NOT_INITIALIZED";
    case ShowError::NotReady: return "NOT_READY";
    case ShowError::NoConnection: return "NO_CONNECTION";
    case ShowError::InternalError: return "INTERNAL_ERROR";
  }
  return "INTERNAL_ERROR";
}

// Anything but Skipped reads as "COMPLETED".
const char* NuboAds::name(ShowCompletionState state) {
  return state == ShowCompletionState::Skipped ? "SKIPPED" : "COMPLETED";
}

void NuboAds::initialize(const std::string& gameId, bool testMode, InitializationListener listener) {
  record("initialize", {gameId, testMode ? "testMode" : "live"});
  // The handler is passed as a copy, so assigning the wrapper back over the same member doesn't
  // lose the caller's function. The wrappers must be in place before the listener is moved into
  // the hook below, or its callbacks would go unrecorded.
  listener.onInitializationComplete =
      recorded("initializationComplete", listener.onInitializationComplete, [] { return std::vector<std::string>{}; });
  listener.onInitializationFailed =
      recorded("initializationFailed", listener.onInitializationFailed,
               [](InitializationError error, const std::string& message) {
                 return std::vector<std::string>{name(error), message};
               });
  onInitialize(gameId, testMode, std::move(listener));
}

void NuboAds::setMetaData(const MetaData& metaData) {
  std::vector<std::string> args{metaData.category()};
  // The values come from a std::map, so they follow the category in key order, whatever order they
  // were set in. Category "gdpr" with "consent" set to "true" gives the arguments "gdpr" and
  // "consent=true".
  for (const auto& [key, value] : metaData.values()) args.push_back(key + "=" + value);
  record("setMetaData", std::move(args));
  onSetMetaData(metaData);
}

void NuboAds::load(const std::string& placementId, LoadListener listener) {
  record("load", {placementId});
  // The recorded placement is the one the implementation passes to the callback, not the id given
  // to load; the same holds for failures and for the show callbacks.
  listener.onAdLoaded = recorded("loaded", listener.onAdLoaded,
                                 [](const std::string& placement) { return std::vector<std::string>{placement}; });
  listener.onFailedToLoad =
      recorded("failedToLoad", listener.onFailedToLoad,
               [](const std::string& placement, LoadError error, const std::string& message) {
                 return std::vector<std::string>{placement, name(error), message};
               });
  onLoad(placementId, std::move(listener));
}

void NuboAds::show(const std::string& placementId, ShowListener listener) {
  record("show", {placementId});
  // Start and click carry nothing but the placement, so they share this describer; failure and
  // completion also need their error or state turned into text.
  auto placementOnly = [](const std::string& placement) { return std::vector<std::string>{placement}; };
  listener.onShowFailure = recorded("showFailure", listener.onShowFailure,
                                    [](const std::string& placement, ShowError error, const std::string& message) {
                                      return std::vector<std::string>{placement, name(error), message};
                                    });
  listener.onShowStart = recorded("showStart", listener.onShowStart, placementOnly);
  listener.onShowClick = recorded("showClick", listener.onShowClick, placementOnly);
  listener.onShowComplete =
      recorded("showComplete", listener.onShowComplete, [](const std::string& placement, ShowCompletionState state) {
        return std::vector<std::string>{placement, name(state)};
      });
  onShow(placementId, std::move(listener));
}

void NuboAds::bannerSetPosition(BannerPosition position) {
  record("Banner.setPosition", {positionName(position)});
  onBannerSetPosition(position);
}

void NuboAds::bannerLoad(const std::string& placementId, BannerLoadOptions options) {
  record("Banner.load", {placementId});
  // The load callback has no arguments, so its entry has none either and doesn't tell which
  // placement was loaded; the preceding "Banner.load" entry does.
  auto none = [] { return std::vector<std::string>{}; };
  options.loadCallback = recorded("Banner.loaded", options.loadCallback, none);
  options.errorCallback = recorded("Banner.error", options.errorCallback,
                                   [](const std::string& message) { return std::vector<std::string>{message}; });
  onBannerLoad(placementId, std::move(options));
}

void NuboAds::bannerShow(const std::string& placementId, BannerShowOptions options) {
  record("Banner.show", {placementId});
  auto none = [] { return std::vector<std::string>{}; };
  // The three callbacks are wrapped separately, so each one is recorded under its own name
  // whichever of them the caller filled in.
  options.clickCallback = recorded("Banner.clicked", options.clickCallback, none);
  options.hideCallback = recorded("Banner.hidden", options.hideCallback, none);
  options.showCallback = recorded("Banner.shown", options.showCallback, none);
  onBannerShow(placementId, std::move(options));
}

void NuboAds::bannerHide(bool destroy) {
  record("Banner.hide", {destroy ? "destroy" : "keep"});
  onBannerHide(destroy);
}

NuboAds& NuboAds::current() {
  auto& sdk = installed();
  // Created on first use, so a program that installs its own SDK beforehand never builds the
  // desktop one.
  if (!sdk) sdk = std::make_unique<DesktopNuboAds>();
  return *sdk;
}

// Destroys the previous SDK, so references obtained from current() end here. After null, the next
// current() builds a fresh desktop instance.
void NuboAds::setCurrent(std::unique_ptr<NuboAds> sdk) { installed() = std::move(sdk); }

}  // namespace engine
