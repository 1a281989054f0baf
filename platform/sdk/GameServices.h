#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

/// The platform's game service, in the shape of a phone binding: activation, the local
/// player's sign-in, score and achievement reports, the service's own leaderboard and
/// achievement screens, and the player's own best on a board. Every call is recorded in the
/// outbox ("GameServices.<operation>" with its arguments) before the service acts on it.
/// Completions run on the main thread on a later frame, never inside the call.
class GameServices {
 public:
  using Completion = std::function<void(bool success)>;
  /// The player's own entry on a board.
  struct PlayerScore {
    std::int64_t score = 0;
    /// When that score was reported, seconds since 1970 (UTC).
    long long reportedAt = 0;
  };
  /// Nothing when the player has no score there, is not signed in, or the board is unknown.
  using ScoreLoaded = std::function<void(std::optional<PlayerScore>)>;

  virtual ~GameServices() = default;

  /// Switches the service's own debug output on or off.
  void setDebugLogging(bool on);
  /// Makes this the platform's game service.
  void activate();
  /// Whether the local player is signed in now.
  bool isAuthenticated();
  /// Signs the local player in; `done` receives the outcome.
  void authenticate(Completion done);
  /// Reports `score` to leaderboard `board`; the best score is kept.
  void reportScore(std::int64_t score, const std::string& board, Completion done);
  /// Reports achievement `achievement` as `percent` complete (100 unlocks it).
  void reportProgress(const std::string& achievement, double percent, Completion done);
  /// Adds `steps` to the incremental achievement `achievement`.
  void incrementAchievement(const std::string& achievement, int steps, Completion done);
  /// The service's screen of all leaderboards.
  void showLeaderboardUI();
  /// The service's screen of leaderboard `board`.
  void showLeaderboardUI(const std::string& board);
  /// The service's achievements screen.
  void showAchievementsUI();
  /// The signed-in player's best on `board`.
  void loadPlayerScore(const std::string& board, ScoreLoaded done);

  /// The process-wide service: the desktop's local game service unless one was installed.
  static GameServices& current();
  /// Installs `service` (null restores a fresh desktop service).
  static void setCurrent(std::unique_ptr<GameServices> service);

 protected:
  virtual void onSetDebugLogging(bool on) = 0;
  virtual void onActivate() = 0;
  virtual bool onIsAuthenticated() = 0;
  virtual void onAuthenticate(Completion done) = 0;
  virtual void onReportScore(std::int64_t score, const std::string& board, Completion done) = 0;
  virtual void onReportProgress(const std::string& achievement, double percent, Completion done) = 0;
  virtual void onIncrementAchievement(const std::string& achievement, int steps, Completion done) = 0;
  /// Nothing for the screen of all boards.
  virtual void onShowLeaderboardUI(const std::optional<std::string>& board) = 0;
  virtual void onShowAchievementsUI() = 0;
  virtual void onLoadPlayerScore(const std::string& board, ScoreLoaded done) = 0;
};

}  // namespace engine
