#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

/// The game's configuration: every address and id of an outside service (ad and game
/// service ids, store hosts, the publisher's pages, the support address, the web services).
/// It ships as the asset "krasp.conf", in the settings-file form of "pack.conf", and is read
/// once at start; `--config FILE` lays a second file over it. A missing or malformed file
/// gives one error line in the log and leaves that file's values out (the built-in values are
/// empty), never a crash.
class Configuration {
 public:
  static constexpr const char* fileName = "krasp.conf";

  /// Reads the packaged file of the current assets folder, then `overlay` over it, and sets
  /// the static configuration fields (`AppParams`, `GPSID`). Replaces what was loaded.
  static void load(const std::optional<std::filesystem::path>& overlay = std::nullopt);
  /// The configured value of `key`, or "" when it has none. Loads the packaged file first
  /// when nothing was loaded yet.
  static const std::string& get(const std::string& key);
  /// Every configured value, by name.
  static const std::map<std::string, std::string>& values();
};
