/*
 * Connects the game to the current GameServices object. Awake wires the buttons and keeps static
 * references to the panel and the sign-in button, because the sign-in result arrives in the static
 * onSignIn, which has no component to work on. Start may then sign in unasked, depending on two
 * stored integers. Scores and achievements are routed by the current mode to an id of GPSID, so
 * GPSID::configure has to run before they are posted. Asking for a screen while signed out starts
 * a sign-in in its place.
 */
#include "services/PlayGames.h"

#include <string>

#include "core/GameControlPrefs.h"
#include "platform/base/Debug.h"
#include "platform/base/Outbox.h"
#include "platform/device/KeyValueStore.h"
#include "platform/sdk/GameServices.h"
#include "services/GPSID.h"

using engine::GameObject;
using engine::GameServices;
using engine::KeyValueStore;
using engine::Outbox;

namespace {

// Accepts null, so onSignIn can run when a scene has no panel or button, or when no PlayGames
// component was ever created.
void setShown(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

GameObject* objectOf(engine::Button* button) { return button ? &button->gameObject() : nullptr; }

}  // namespace

void PlayGames::Awake() {
  setShown(panelIsSignIn.get(), false);
  setShown(buttonSignIn.get(), true);
  panelSignInStatic = panelIsSignIn;
  buttonsIsSignInStatic = buttonSignIn ? buttonSignIn->GetComponent<engine::Button>() : nullptr;
  if (engine::Button* signIn = buttonsIsSignInStatic.get()) {
    signIn->onClick.AddListener([] { InicioSesionGooglePlayStatic(); });
  }
  GameObject* panel = panelIsSignIn.get();
  // A missing panel or child leaves a null reference, and the button is then simply not wired.
  GameObject* leaderBoard = panel ? panel->FindChild("ButtonLeaderBoard") : nullptr;
  buttonLeaderBoard = leaderBoard ? leaderBoard->GetComponent<engine::Button>() : nullptr;
  if (engine::Button* button = buttonLeaderBoard.get()) button->onClick.AddListener([] { showLeaderBoardStatic(); });
  GameObject* archievements = panel ? panel->FindChild("ButtonArchievements") : nullptr;
  buttonArchievements = archievements ? archievements->GetComponent<engine::Button>() : nullptr;
  if (engine::Button* button = buttonArchievements.get()) button->onClick.AddListener([] { showArchivementsStatic(); });
  GameServices::current().setDebugLogging(false);
  GameServices::current().activate();
}

void PlayGames::Start() {
  if (automaticSignIN()) {
    // Written before the attempt, so one that fails or never completes leaves 1 behind and the
    // next start does not ask again. Only a success puts back 0: a player who declines once is
    // left alone at start until some later sign-in succeeds.
    setAutomaticSignIN(1);
    InicioSesionGooglePlayStatic();
  }
}

void PlayGames::InicioSesionGooglePlayStatic() {
  Outbox::record("PlayGames.InicioSesionGooglePlayStatic");
  GameServices::current().authenticate(&PlayGames::onSignIn);
}

void PlayGames::onSignIn(bool success) {
  engine::Debug::Log(std::string("Game service sign-in: ") + (success ? "success" : "failure"));
  setShown(panelSignInStatic.get(), success);
  setShown(objectOf(buttonsIsSignInStatic.get()), !success);
  if (success) setAutomaticSignIN(0);
}

bool PlayGames::automaticSignIN() {
  // The very first start answers true without looking at AUTOMATIC_SIGN_IN. From the second on, a
  // stored 0 means yes and 1 means no.
  if (isFirtstTimeAutomatic()) {
    saveFirstTime(1);
    return true;
  }
  return KeyValueStore::GetInt(AUTOMATIC_SIGN_IN, 0) == 0;
}

void PlayGames::setAutomaticSignIN(int automaticSignIN) { KeyValueStore::SetInt(AUTOMATIC_SIGN_IN, automaticSignIN); }

bool PlayGames::isFirtstTimeAutomatic() { return KeyValueStore::GetInt(IS_FIRST_TIME_AUTOMATIC, 0) == 0; }

void PlayGames::saveFirstTime(int firtsTime) { KeyValueStore::SetInt(IS_FIRST_TIME_AUTOMATIC, firtsTime); }

std::optional<std::string> PlayGames::leaderboardOfMode() {
  if (GameControlPrefs::isModeKrasp()) return GPSID::leaderboard_puntos_mximos;
  if (GameControlPrefs::isMode10()) return GPSID::leaderboard_10__puntos_mximos;
  if (GameControlPrefs::isModeLevels()) return GPSID::leaderboard_bombas_desactivadas;
  return std::nullopt;
}

void PlayGames::updateLeaderboard(int points) {
  Outbox::record("PlayGames.updateLeaderboard", {std::to_string(points)});
  // Without a mode the call is still in the outbox, but no score is sent.
  if (auto board = leaderboardOfMode()) reportScore(points, *board);
}

void PlayGames::updateLeaderboardGlobal(int) {}

void PlayGames::reportScore(int points, const std::string& id) {
  GameServices::current().reportScore(static_cast<std::int64_t>(points), id, [](bool) {});
}

void PlayGames::showLeaderBoard(const std::string& id) {
  Outbox::record("PlayGames.showLeaderBoard", {id});
  if (GameServices::current().isAuthenticated()) {
    GameServices::current().showLeaderboardUI(id);
  } else {
    InicioSesionGooglePlayStatic();
  }
}

void PlayGames::showLeaderBoardStatic() {
  Outbox::record("PlayGames.showLeaderBoardStatic");
  showOrSignIn([] { GameServices::current().showLeaderboardUI(); });
}

void PlayGames::showArchivementsStatic() {
  Outbox::record("PlayGames.showArchivementsStatic");
  showOrSignIn([] { GameServices::current().showAchievementsUI(); });
}

void PlayGames::showOrSignIn(void (*open)()) {
  bool signedIn = GameServices::current().isAuthenticated();
  engine::Debug::Log(signedIn ? "True" : "False");
  if (signedIn) {
    open();
  } else {
    // The requested screen does not open once this sign-in succeeds; the player has to ask for it
    // again.
    InicioSesionGooglePlayStatic();
  }
}

void PlayGames::unlockArchievement(int level) {
  Outbox::record("PlayGames.unlockArchievement", {std::to_string(level)});
  // Achievements count only in the Krasp mode; the outbox entry above is made in any mode.
  if (!GameControlPrefs::isModeKrasp()) return;
  // Only exact counts match: 5 unlocks the second achievement, while 6 unlocks nothing and does
  // not make up for a missed 5. The caller therefore has to pass each of these counts as it is
  // reached.
  switch (level) {
    case 1: unlockArchievement(GPSID::achievement_1_bomba); break;
    case 5: unlockArchievement(GPSID::achievement_5_bombas); break;
    case 10: unlockArchievement(GPSID::achievement_10_bombas); break;
    case 25: unlockArchievement(GPSID::achievement_25_bombas); break;
    case 50: unlockArchievement(GPSID::achievement_50_bombas); break;
    case 100: unlockArchievement(GPSID::achievement_100_bombas); break;
    default: break;
  }
}

void PlayGames::unlockArchievement(const std::string& id) {
  GameServices::current().reportProgress(id, 100.0, [](bool) {});
}

void PlayGames::unlockArchievementIncrementBy1(const std::string& id) { unlockArchievementIncrement(id, 1); }

void PlayGames::unlockArchievementIncrement(const std::string& id, int steps) {
  GameServices::current().incrementAchievement(id, steps, [](bool) {});
}

void PlayGames::showLeaderBoard() { showLeaderBoardStatic(); }
void PlayGames::showArchivements() { showArchivementsStatic(); }
