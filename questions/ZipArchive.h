#pragma once

#include <filesystem>
#include <string>
#include <vector>

/// ZIP archives on libzip: writing a few entries, reading them back, and unpacking into a
/// folder with every entry kept inside it. Failures throw std::runtime_error.
class ZipArchive {
 public:
  struct Entry {
    std::string name;
    std::string data;
  };

  /// Writes `entries` (compressed) to `zip`, replacing any file there.
  static void write(const std::filesystem::path& zip, const std::vector<Entry>& entries);
  static std::vector<Entry> readAll(const std::filesystem::path& zip);
  /// A name that stays inside the folder it is unpacked into: not empty, not absolute, no
  /// folder part, no "..".
  static bool isSafeEntryName(const std::string& name);
  /// Writes every entry into `folder` under its own name. An archive with an unsafe entry
  /// name is refused whole before anything is written.
  static void extractTo(const std::filesystem::path& zip, const std::filesystem::path& folder);
};
