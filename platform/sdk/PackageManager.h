#pragma once

#include <optional>
#include <set>
#include <string>

#include "platform/sdk/Intent.h"

namespace engine {

/// The stand-in of Android's package manager: answers from a configurable set of installed
/// packages, which always holds the game's own.
class PackageManager {
 public:
  /// The launch intent of an installed package, or nothing.
  std::optional<Intent> getLaunchIntentForPackage(const std::string& package) const;

  static void setInstalledPackages(std::set<std::string> packages);
  static std::set<std::string> installedPackages();
};

}  // namespace engine
