#include "services/PlayGames.h"

#include <string>

#include "platform/base/Outbox.h"

void PlayGames::unlockArchievement(int level) {
  engine::Outbox::record("PlayGames.unlockArchievement", {std::to_string(level)});
}

void PlayGames::updateLeaderboard(int points) {
  engine::Outbox::record("PlayGames.updateLeaderboard", {std::to_string(points)});
}

void PlayGames::showLeaderBoard(const std::string& id) { engine::Outbox::record("PlayGames.showLeaderBoard", {id}); }

void PlayGames::showArchivementsStatic() { engine::Outbox::record("PlayGames.showArchivementsStatic"); }
