#pragma once

#include <string>

namespace engine {

// The values the mobile-ads SDK's calls take and give.

/// An ad request; the game sends empty ones.
struct AdRequest {};

/// Why an ad did not load or show.
enum class AdErrorCode { InternalError, InvalidRequest, NetworkError, NoFill };

/// The printable name of an error code ("NO_FILL").
const char* adErrorCodeName(AdErrorCode code);

/// An error of the mobile-ads SDK: its code and message.
struct AdError {
  AdErrorCode code = AdErrorCode::InternalError;
  std::string message;

  /// "Code: NO_FILL, Message: No ad to show."
  std::string toString() const { return std::string("Code: ") + adErrorCodeName(code) + ", Message: " + message; }
};

/// What an ad earned: a value in millionths of the currency, and the currency's code.
struct AdValue {
  long long value = 0;
  std::string currencyCode;
};

/// A banner's size in screen pixels.
struct AdSize {
  /// As wide as the screen, for the adaptive size.
  static constexpr int FullWidth = -1;
  int width = 0;
  int height = 0;
};

/// Where a banner view sits.
enum class AdPosition { Top, Bottom };

}  // namespace engine
