/*
 * Writes each operation to the outbox and then passes it to the protected handler that the
 * concrete service supplies. The public methods are not virtual, so a service overrides the
 * handlers and leaves the recording in place. The service itself sits in one process-wide holder
 * that current and setCurrent share.
 */
#include "platform/sdk/GameServices.h"

#include <cstdio>

#include "platform/base/Outbox.h"
#include "platform/sdk/DesktopGameServices.h"

namespace engine {
namespace {

// The holder is a static inside the function, so it is built on first use, even when that happens
// during the start-up of other static objects.
std::unique_ptr<GameServices>& installed() {
  static std::unique_ptr<GameServices> service;
  return service;
}

// Only the record is rounded: 33.333 is written as "33.3", while the service receives the full
// value. Text beyond 31 characters is cut off.
std::string percentText(double percent) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", percent);
  return buffer;
}

}  // namespace

void GameServices::setDebugLogging(bool on) {
  Outbox::record("GameServices.setDebugLogging", {on ? "true" : "false"});
  onSetDebugLogging(on);
}

void GameServices::activate() {
  Outbox::record("GameServices.activate");
  onActivate();
}

bool GameServices::isAuthenticated() {
  Outbox::record("GameServices.isAuthenticated");
  return onIsAuthenticated();
}

void GameServices::authenticate(Completion done) {
  Outbox::record("GameServices.authenticate");
  onAuthenticate(std::move(done));
}

void GameServices::reportScore(std::int64_t score, const std::string& board, Completion done) {
  Outbox::record("GameServices.reportScore", {std::to_string(score), board});
  onReportScore(score, board, std::move(done));
}

void GameServices::reportProgress(const std::string& achievement, double percent, Completion done) {
  Outbox::record("GameServices.reportProgress", {achievement, percentText(percent)});
  onReportProgress(achievement, percent, std::move(done));
}

void GameServices::incrementAchievement(const std::string& achievement, int steps, Completion done) {
  Outbox::record("GameServices.incrementAchievement", {achievement, std::to_string(steps)});
  onIncrementAchievement(achievement, steps, std::move(done));
}

void GameServices::showLeaderboardUI() {
  Outbox::record("GameServices.showLeaderboardUI");
  onShowLeaderboardUI(std::nullopt);
}

void GameServices::showLeaderboardUI(const std::string& board) {
  Outbox::record("GameServices.showLeaderboardUI", {board});
  onShowLeaderboardUI(board);
}

void GameServices::showAchievementsUI() {
  Outbox::record("GameServices.showAchievementsUI");
  onShowAchievementsUI();
}

void GameServices::loadPlayerScore(const std::string& board, ScoreLoaded done) {
  Outbox::record("GameServices.loadPlayerScore", {board});
  onLoadPlayerScore(board, std::move(done));
}

GameServices& GameServices::current() {
  auto& service = installed();
  if (!service) service = std::make_unique<DesktopGameServices>();
  return *service;
}

// The previous service is destroyed here, so references from earlier calls of current become
// invalid. A null leaves the holder empty, and the next call of current fills it.
void GameServices::setCurrent(std::unique_ptr<GameServices> service) { installed() = std::move(service); }

}  // namespace engine
