#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/DesktopGameServicesStore.h"
#include "platform/sdk/GameServices.h"

namespace engine {

/// The desktop's game service: a real local one. A local profile signs in (named after the
/// desktop user); scores and achievement progress are kept for it in "gameservices.db" in
/// the data folder (every report with its time, the best per board); its own screens for
/// one board, all boards and the achievements are drawn over the game. Reports, loads and
/// screens need a signed-in player, as on a phone. Completions come on a later frame.
class DesktopGameServices : public GameServices {
 public:
  static constexpr const char* kStoreFile = "gameservices.db";
  /// Reports listed under the best on a board's screen.
  static constexpr int kReportsShown = 6;

  /// What the service's console holds for a game: its boards and achievements in the order
  /// the screens list them, and the texts of the screens in the player's language. `text`
  /// is asked for a board's or an achievement's id (its name) and for the screen words
  /// "leaderboards", "achievements", "close", "unlocked", "locked", "no_scores", "best",
  /// "latest_scores"; an empty answer keeps the service's own English word (or the id).
  struct Catalogue {
    std::vector<std::string> boards;
    std::vector<std::string> achievements;
    std::function<std::string(const std::string& key)> text;
  };

  DesktopGameServices();
  ~DesktopGameServices() override;

  void setCatalogue(Catalogue catalogue);
  /// From now on every sign-in fails (the player dismissed it, no network); false lets
  /// them succeed again.
  void setSignInFails(bool fails);
  bool signInFails() const;
  /// The signed-in player's name, or nothing.
  std::optional<std::string> playerName() const;
  DesktopGameServicesStore& store();

 protected:
  void onSetDebugLogging(bool on) override;
  void onActivate() override;
  bool onIsAuthenticated() override;
  void onAuthenticate(Completion done) override;
  void onReportScore(std::int64_t score, const std::string& board, Completion done) override;
  void onReportProgress(const std::string& achievement, double percent, Completion done) override;
  void onIncrementAchievement(const std::string& achievement, int steps, Completion done) override;
  void onShowLeaderboardUI(const std::optional<std::string>& board) override;
  void onShowAchievementsUI() override;
  void onLoadPlayerScore(const std::string& board, ScoreLoaded done) override;

 private:
  struct Session;
  std::shared_ptr<Session> session_;
};

}  // namespace engine
