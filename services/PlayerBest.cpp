#include "services/PlayerBest.h"

#include <string>

#include "core/GameControlPrefs.h"
#include "language/Idioma.h"
#include "services/PlayGames.h"
#include "toolkit/Utf8.h"

using engine::GameServices;

namespace {

/// What the finish screen posts for the run: the defused count in the level mode, the
/// score otherwise.
std::int64_t postedPoints() {
  return GameControlPrefs::isModeLevels() ? GameControlPrefs::getLevelSuccess() : GameControlPrefs::getScore();
}

}  // namespace

void PlayerBest::Awake() {
  if (engine::Text* label = textBest.get()) label->gameObject().SetActive(false);
  if (engine::GameObject* mark = markNewBest.get()) mark->SetActive(false);
  auto board = PlayGames::leaderboardOfMode();
  if (!board || !GameServices::current().isAuthenticated()) return;
  // Asked when the screen is made, before any first-frame step posts the run.
  askedBefore_ = true;
  engine::Ref<PlayerBest> self(this);
  GameServices::current().loadPlayerScore(*board, [self](std::optional<GameServices::PlayerScore> score) {
    if (PlayerBest* alive = self.get()) {
      alive->before_ = score;
      alive->answeredBefore_ = true;
    }
  });
}

void PlayerBest::Start() {
  if (askedBefore_) StartSequence(afterThePost());
}

engine::Sequence PlayerBest::afterThePost() {
  // One frame on, every first-frame step of the screen has run, the post among them.
  co_await engine::nextFrame();
  auto board = PlayGames::leaderboardOfMode();
  if (!board) co_return;
  engine::Ref<PlayerBest> self(this);
  GameServices::current().loadPlayerScore(*board, [self](std::optional<GameServices::PlayerScore> score) {
    if (PlayerBest* alive = self.get()) alive->show(score);
  });
}

void PlayerBest::show(std::optional<GameServices::PlayerScore> after) {
  if (!after) return;
  if (engine::Text* label = textBest.get()) {
    label->text = Utf8::replaceAll(Idioma::getText("best_score"), "#points", std::to_string(after->score));
    label->gameObject().SetActive(true);
  }
  // A best the service took from this run: it is the run's result and beats what was there.
  bool newBest = answeredBefore_ && after->score == postedPoints() && (!before_ || after->score > before_->score);
  if (engine::GameObject* mark = markNewBest.get()) mark->SetActive(newBest);
}
