#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// What the desktop's local game service keeps, in an SQLite file of the data folder: the
/// local profile, every score report with its time and the best score per board and player,
/// and the progress of each achievement. Writes are committed before they return. A file
/// that cannot be opened or fails its check is moved aside and a fresh one begins; when even
/// that fails, every operation answers as an empty store that keeps nothing.
class DesktopGameServicesStore {
 public:
  struct Profile {
    std::string id;
    std::string name;
  };
  struct Score {
    std::string board;
    std::int64_t score = 0;
    long long reportedAt = 0;  ///< seconds since 1970 (UTC)
  };
  struct Progress {
    std::string achievement;
    double percent = 0;
    int steps = 0;
    std::optional<long long> unlockedAt;
  };

  explicit DesktopGameServicesStore(std::filesystem::path file);
  ~DesktopGameServicesStore();
  DesktopGameServicesStore(const DesktopGameServicesStore&) = delete;
  DesktopGameServicesStore& operator=(const DesktopGameServicesStore&) = delete;

  const std::filesystem::path& file() const { return file_; }

  /// The local profile, made on first use with `name`.
  std::optional<Profile> profile(const std::string& name);
  /// Keeps the report and, when it beats the player's best on the board (or is the first),
  /// makes it the best. False when it could not be stored.
  bool addScore(const std::string& player, const Score& report);
  std::optional<Score> best(const std::string& player, const std::string& board);
  /// The player's best on every board that has one, by board.
  std::vector<Score> bests(const std::string& player);
  /// The player's latest reports on `board`, newest first.
  std::vector<Score> reports(const std::string& player, const std::string& board, int limit);

  /// Raises the achievement's progress to `percent` (never lowers it); 100 unlocks it.
  bool setProgress(const std::string& player, const std::string& achievement, double percent, long long at);
  /// Adds steps to an incremental achievement.
  bool addSteps(const std::string& player, const std::string& achievement, int steps);
  std::vector<Progress> progress(const std::string& player);

 private:
  std::optional<std::string> tryOpen();
  void moveAside(const std::string& reason);
  bool exec(const char* sql);
  void close();

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
};

}  // namespace engine
