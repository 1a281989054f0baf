#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

/// ZIP archives on libzip: writing a few entries, reading them back, and installing one entry
/// of an archive as a file. Every read is bounded by `Limits`, checked on the central
/// directory before anything is read and again on the bytes as they come, so an archive that
/// lies about its sizes is refused without filling memory or the disk. Failures throw
/// std::runtime_error.
class ZipArchive {
 public:
  struct Entry {
    std::string name;
    std::string data;
  };

  struct Limits {
    std::size_t maxEntries = 16;
    std::uint64_t maxEntryBytes = 8u << 20;   ///< each entry, declared and real
    std::uint64_t maxTotalBytes = 16u << 20;  ///< all entries together, declared and real
  };

  /// Writes `entries` (compressed) to `zip`, replacing any file there.
  static void write(const std::filesystem::path& zip, const std::vector<Entry>& entries);
  /// Every entry of the archive `zip`, or of the archive held in `bytes`.
  static std::vector<Entry> readAll(const std::filesystem::path& zip, const Limits& limits);
  static std::vector<Entry> readAllBytes(std::string_view bytes, const Limits& limits);

  struct Installed {
    std::uint64_t bytes = 0;            ///< size of the file written
    std::vector<std::string> skipped;   ///< names of the entries left in the archive
  };
  /// Writes the entry `name` of the archive held in `bytes` to `target`, streaming it through
  /// "<target>.part" in the same folder, which is renamed into place once complete; `target`
  /// is never seen half-written. Every other entry is left unread and named in
  /// `skipped`. An archive without that entry, or beyond the limits, leaves `target` alone.
  static Installed installEntry(std::string_view bytes, const std::string& name, const std::filesystem::path& target,
                                const Limits& limits);
};
