#pragma once

#include "platform/engine/Component.h"
#include "platform/ui/Text.h"

/// The finish screen of a run: shows the result, posts it to the mode's leaderboard, pays
/// coins for the defused bombs (on every showing) and offers the next run, the boards and
/// sharing of the result.
class CanvasFinish : public engine::Component {
 public:
  engine::Ref<engine::Text> textSuccess;
  engine::Ref<engine::Text> textScore;
  engine::Ref<engine::Text> textCoins;
  /// The level-completed line; hidden in the scene, shown only for a finished level.
  engine::Ref<engine::Text> textResument;
  /// The level-failed line; hidden in the scene, shown only for a level attempt that ended
  /// in an explosion.
  engine::Ref<engine::Text> textLevelFailed;

  void Start() override;

  /// Starts the next run of the same mode at once (the level selection in the level mode).
  void ButtonNext();
  void openLeaderBoard();
  void openAchivements();
  void sharePoints();

  /// Coins for `defused` bombs: min(15 x S, 3 x 2^(S div 3)).
  static int coinsFor(int defused);
};
