#pragma once

#include <string>

/// The game-services connection: sign-in, leaderboards and achievements. Until the game
/// service is connected, each call is recorded in the outbox and does nothing else.
class PlayGames {
 public:
  /// Reports `level` bombs defused in one open-ended run to the achievements.
  static void unlockArchievement(int level);
  /// Posts `points` to the leaderboard of the current mode.
  static void updateLeaderboard(int points);
  /// Opens the service's screen of leaderboard `id`.
  static void showLeaderBoard(const std::string& id);
  /// Opens the service's achievements screen.
  static void showArchivementsStatic();
};
