#pragma once

#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sequence.h"
#include "platform/sdk/GameServices.h"
#include "platform/ui/Text.h"

/// Beside a run's result: the player's best on the board of the run's mode, as the game
/// service keeps it, marked when this run set it. It asks the service for the best before
/// the finish screen posts the run and again after, so a new best is one the service took.
/// Hidden while the player is not signed in or the board is unknown.
class PlayerBest : public engine::Component {
 public:
  /// Shows the translation of "best_score" with the best in place of "#points".
  engine::Ref<engine::Text> textBest;
  /// Shown only when this run set a new best.
  engine::Ref<engine::GameObject> markNewBest;

  void Awake() override;
  void Start() override;

 private:
  engine::Sequence afterThePost();
  void show(std::optional<engine::GameServices::PlayerScore> after);

  bool askedBefore_ = false;
  bool answeredBefore_ = false;
  std::optional<engine::GameServices::PlayerScore> before_;
};
