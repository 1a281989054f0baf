#pragma once

#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"

/// The connection to the platform's game service: signs the player in (automatically at
/// start, or from the sign-in button), posts a run's result to its mode's leaderboard,
/// unlocks the achievements for bombs defused in one Krasp run and opens the service's own
/// screens. A component for the screens that offer the sign-in button, and static
/// operations for the rest of the game, which relies on no result. The game's calls are
/// recorded in the outbox ("PlayGames.<operation>").
class PlayGames : public engine::Component {
 public:
  static constexpr const char* IS_FIRST_TIME_AUTOMATIC = "isFirtstTimeAutomatic";
  static constexpr const char* AUTOMATIC_SIGN_IN = "automaticSignIN";

  /// Shown while the player is signed in; its children "ButtonLeaderBoard" and
  /// "ButtonArchievements" are buttons.
  engine::Ref<engine::GameObject> panelIsSignIn;
  /// Shown while the player is not signed in.
  engine::Ref<engine::GameObject> buttonSignIn;

  // Of the component created last, for the sign-in completion.
  static inline engine::Ref<engine::GameObject> panelSignInStatic;
  static inline engine::Ref<engine::Button> buttonsIsSignInStatic;
  static inline engine::Ref<engine::Button> buttonLeaderBoard;
  static inline engine::Ref<engine::Button> buttonArchievements;

  /// Shows the signed-out state, wires the buttons and activates the service.
  void Awake() override;
  /// The automatic sign-in.
  void Start() override;

  /// Asks the service to sign the player in; the completion switches the two states.
  static void InicioSesionGooglePlayStatic();
  /// The first start always answers true; later ones only while no automatic sign-in is
  /// waiting for a success. Marks the first decision as taken.
  static bool automaticSignIN();
  static void setAutomaticSignIN(int automaticSignIN);
  static bool isFirtstTimeAutomatic();
  static void saveFirstTime(int firtsTime);

  /// Posts `points` to the leaderboard of the current mode; nothing without a mode.
  static void updateLeaderboard(int points);
  static void updateLeaderboardGlobal(int points);
  /// Posts `points` to leaderboard `id`; the outcome is ignored.
  static void reportScore(int points, const std::string& id);
  /// The board `updateLeaderboard` posts to in the current mode, or nothing.
  static std::optional<std::string> leaderboardOfMode();

  /// Signed in: the service's screen of board `id`; otherwise a sign-in instead.
  static void showLeaderBoard(const std::string& id);
  /// Signed in: the service's screen of all boards; otherwise a sign-in instead.
  static void showLeaderBoardStatic();
  /// Signed in: the service's achievements screen; otherwise a sign-in instead.
  static void showArchivementsStatic();

  /// In a Krasp run, unlocks the achievement for exactly 1, 5, 10, 25, 50 or 100 bombs.
  static void unlockArchievement(int level);
  /// Reports achievement `id` as complete; the outcome is ignored.
  static void unlockArchievement(const std::string& id);
  static void unlockArchievementIncrementBy1(const std::string& id);
  static void unlockArchievementIncrement(const std::string& id, int steps);

  // For buttons wired in a scene.
  void showLeaderBoard();
  void showArchivements();

 private:
  /// The completion of every sign-in.
  static void onSignIn(bool success);
  /// Writes the signed-in state ("True"/"False") to the log, then opens a screen of the
  /// service when signed in, or signs in instead.
  static void showOrSignIn(void (*open)());
};
