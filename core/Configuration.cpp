/*
 * Merges the packaged settings file and an optional second file into one name-to-value table, then
 * calls configure on five classes. The table and its loaded flag share a function-local static.
 * Lookups load the packaged file on first use, and a later explicit load rebuilds the table from
 * nothing.
 */
#include "core/Configuration.h"

#include <stdexcept>

#include "ads/IphoneId.h"
#include "core/AppParams.h"
#include "platform/base/Debug.h"
#include "platform/device/PackageFile.h"
#include "platform/device/SettingsFile.h"
#include "promotion/DialogNotification.h"
#include "services/GPSID.h"
#include "services/LocalGameService.h"

namespace {

struct State {
  bool loaded = false;
  std::map<std::string, std::string> values;
};

State& state() {
  static State current;
  return current;
}

/// Lays the file at `location` over `values`; a file that cannot be read or parsed adds
/// nothing and logs one error line.
void layOver(std::map<std::string, std::string>& values, const std::string& location, const std::string& origin) {
  const auto read = engine::PackageFile::read(location);
  if (!read.bytes) {
    engine::Debug::LogError("Configuration " + origin + " not read: " + read.error);
    return;
  }
  try {
    // The layer is complete before `values` is touched, so a file that fails to parse changes
    // nothing. A name repeated within one file keeps its last value.
    std::map<std::string, std::string> layer;
    for (auto& entry : engine::SettingsFile::parse(*read.bytes, origin)) layer[entry.name] = std::move(entry.value);
    for (auto& [name, value] : layer) values[name] = std::move(value);
  } catch (const std::invalid_argument& e) {
    engine::Debug::LogError(std::string("Configuration not used: ") + e.what());
  }
}

}  // namespace

void Configuration::load(const std::optional<std::filesystem::path>& overlay) {
  State& now = state();
  now.values.clear();
  layOver(now.values, engine::PackageFile::assetLocation(fileName), fileName);
  if (overlay) layOver(now.values, overlay->string(), overlay->string());
  // Set before the configure calls: a lookup made by one of them would otherwise find the flag
  // false and start load again.
  now.loaded = true;
  AppParams::configure();
  GPSID::configure();
  IphoneId::configure();
  LocalGameService::configure();
  DialogNotification::configure();
}

const std::string& Configuration::get(const std::string& key) {
  // Static, so the reference returned for a missing key outlives the call. A reference to a found
  // value lasts only until the next load clears the map.
  static const std::string none;
  if (!state().loaded) load();
  auto found = state().values.find(key);
  return found == state().values.end() ? none : found->second;
}

const std::map<std::string, std::string>& Configuration::values() {
  if (!state().loaded) load();
  return state().values;
}
