/*
 * Answers package queries from a process-wide set that setInstalledPackages() replaces as a whole.
 * The game's own identifier is added when a query is answered, not when the set is stored, so it
 * counts as installed even if the set omits it.
 */
#include "platform/sdk/PackageManager.h"

#include "platform/base/Outbox.h"
#include "platform/device/Application.h"

namespace engine {
namespace {

std::set<std::string>& installed() {
  static std::set<std::string> packages;
  return packages;
}

}  // namespace

std::optional<Intent> PackageManager::getLaunchIntentForPackage(const std::string& package) const {
  Outbox::record("PackageManager.getLaunchIntentForPackage", {package});
  if (package != Application::identifier() && installed().count(package) == 0) return std::nullopt;
  Intent launch;
  launch.action = "android.intent.action.MAIN";
  launch.package = package;
  return launch;
}

void PackageManager::setInstalledPackages(std::set<std::string> packages) { installed() = std::move(packages); }

std::set<std::string> PackageManager::installedPackages() {
  // Works on a copy, so adding the game's identifier leaves the stored set unchanged.
  std::set<std::string> packages = installed();
  packages.insert(Application::identifier());
  return packages;
}

}  // namespace engine
